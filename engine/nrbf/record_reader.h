#pragma once
// State of one decoding of a parsed stream into the game's records: which objects
// are being built (to refuse cycles), which shared records are built already (so two
// references give one shared object), and where the reader is, for error messages.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/read_error.h"

namespace engine::nrbf {

/// Decoder of one Document into records; made by Read() (serializer.h), used by the codecs.
class RecordReader {
public:
    explicit RecordReader(const Document& doc);

    /// The parsed stream.
    const Document& Doc() const { return _doc; }

    /// Throws a ReadError at the current object, naming the current member.
    [[noreturn]] void Fail(ReadErrorCode code, const std::string& message) const;
    /// The object a value holds; fails unless it holds one. `expected` names it in the error.
    const ObjectRecord& ObjectOf(const Value& value, std::string_view expected) const;
    /// Fails unless the value is a primitive of this kind.
    void ExpectPrimitive(const Value& value, PrimitiveType type) const {
        if (value.Kind != ValueKind::Primitive || value.Type != type) [[unlikely]] {
            FailPrimitive(value, type);
        }
    }
    /// The text of a value holding a String object.
    std::string_view TextOf(const Value& value) const;
    /// A readable description of what a value holds ("Int32", "class 'X'", "null").
    std::string Describe(const Value& value) const;

    /// Marks an object as being built while it lives: refuses an object that reaches
    /// itself, and nesting deeper than MaxDepth. Also makes it the object errors name.
    class Scope {
    public:
        Scope(RecordReader& reader, uint32_t object)
            : _reader(reader), _object(object), _outer(reader._current), _outerMember(reader._member) {
            if (reader._state[object] != 0 || reader._depth >= MaxDepth) [[unlikely]] {
                reader.FailScope(object);
            }
            reader._state[object] = 1;
            ++reader._depth;
            reader._current = object;
            reader._member = nullptr;
        }
        ~Scope() {
            _reader._state[_object] = 0;
            --_reader._depth;
            _reader._current = _outer;
            _reader._member = _outerMember;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RecordReader& _reader;
        uint32_t _object;
        uint32_t _outer;
        const char* _outerMember;
    };

    /// Keeps the member that error messages name across the read of a value record.
    class MemberScope {
    public:
        explicit MemberScope(RecordReader& reader) : _reader(reader), _outerMember(reader._member) {}
        ~MemberScope() { _reader._member = _outerMember; }
        MemberScope(const MemberScope&) = delete;
        MemberScope& operator=(const MemberScope&) = delete;

    private:
        RecordReader& _reader;
        const char* _outerMember;
    };

    /// The member being read, for error messages.
    void SetMember(const char* name) { _member = name; }

    /// A shared record built already from object `index`, or null; fails when it was
    /// built as another C++ type.
    std::shared_ptr<void> Built(uint32_t index, const void* typeKey) const;
    /// Remembers the shared record built from object `index`.
    void SetBuilt(uint32_t index, const void* typeKey, std::shared_ptr<void> record);
    /// Whether object `index` is being built right now (a reference to it is a cycle).
    bool InProgress(uint32_t index) const { return _state[index] != 0; }
    /// Counts `amount` elements or bytes copied out of the stream. Arrays and strings
    /// become values, so a stream that references one big array many times would
    /// multiply it; the copies are capped at a few times the size of the stream.
    void Spend(uint64_t amount);

    /// For the record type `typeKey` read from class info `info`: the index in the class
    /// of each member the record lists, in its order (-1 for a member the class lacks),
    /// or null before SetMemberMap. Saves matching names for every record of a long list.
    const std::vector<int>* MemberMap(const void* typeKey, uint32_t info) {
        if (_lastMap < _maps.size() && _maps[_lastMap].typeKey == typeKey && _maps[_lastMap].info == info) {
            return &_maps[_lastMap].members;
        }
        for (size_t i = 0; i < _maps.size(); ++i) {
            if (_maps[i].typeKey == typeKey && _maps[i].info == info) {
                _lastMap = i;
                return &_maps[i].members;
            }
        }
        return nullptr;
    }
    /// Stores the member map of a record type and class info (after its class name was checked).
    const std::vector<int>* SetMemberMap(const void* typeKey, uint32_t info, std::vector<int> members) {
        _maps.push_back(MemberMapEntry{typeKey, info, std::move(members)});
        _lastMap = _maps.size() - 1;
        return &_maps.back().members;
    }

private:
    [[noreturn]] void FailPrimitive(const Value& value, PrimitiveType type) const;
    [[noreturn]] void FailScope(uint32_t object) const;

    struct MemberMapEntry {
        const void* typeKey;
        uint32_t info;
        std::vector<int> members;
    };

    struct BuiltRecord {
        const void* typeKey;
        std::shared_ptr<void> record;
    };

    const Document& _doc;
    std::vector<uint8_t> _state;
    std::unordered_map<uint32_t, BuiltRecord> _built;
    uint32_t _current;
    const char* _member = nullptr;
    int _depth = 0;
    uint64_t _budget;
    std::vector<MemberMapEntry> _maps;
    size_t _lastMap = 0;
};

}  // namespace engine::nrbf
