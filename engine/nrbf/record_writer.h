#pragma once
// State of one encoding of an object graph: ids, the objects already written
// (shared records, strings, type references), the metadata already written for
// each class, and the queue of objects waiting to be written at the top level.
// The order follows the framework's writer: the root first, then every referenced
// object in the order it was first met; strings and value records go inline.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/format.h"
#include "engine/nrbf/stream_writer.h"

namespace engine::nrbf {

/// Encoder of one object graph; made by Write() (serializer.h), used by the codecs.
class RecordWriter {
public:
    /// Writes the deferred object at `object` as the record with `id`.
    using DeferredWrite = void (*)(RecordWriter& writer, const void* object, int32_t id);

    /// `library` is the assembly name every record type of the game is written under.
    explicit RecordWriter(std::string_view library) : _library(library) {}

    /// The record encoder.
    StreamWriter& Out() { return _out; }
    /// The library name of the game's record types.
    std::string_view LibraryName() const { return _library; }
    /// A fresh object id (value records use it negated, as the framework does).
    int32_t NewId() { return ++_lastId; }
    /// Id of the game's BinaryLibrary record; writes the record first time it is needed,
    /// so call it before starting any record that names the library.
    int32_t LibraryId();

    /// Id of the first record written with the metadata `key`, or 0.
    int32_t Metadata(const void* key) {
        if (key == _lastMetadataKey) {
            return _lastMetadataId;  // runs of one record type, as in a list of keys
        }
        auto it = _metadata.find(key);
        if (it == _metadata.end()) {
            return 0;
        }
        _lastMetadataKey = key;
        _lastMetadataId = it->second;
        return it->second;
    }
    /// Remembers that the record `id` carries the metadata `key`.
    void SetMetadata(const void* key, int32_t id) { _metadata.emplace(key, id); }

    /// Writes a string member: inline the first time a text is met, a reference after.
    void WriteString(std::string_view text);
    /// Id of a shared object (by address); `isNew` tells whether it was just assigned.
    int32_t SharedId(const void* object, bool& isNew);
    /// Id of a type reference (by value); `isNew` tells whether it was just assigned.
    int32_t TypeId(const TypeReference& type, bool& isNew);
    /// Queues an object to be written as a top-level record once the current one ends.
    void Defer(int32_t id, const void* object, DeferredWrite write);
    /// Writes every queued object, and those they queue, in order.
    void Drain();

private:
    struct Deferred {
        int32_t id;
        const void* object;
        DeferredWrite write;
    };

    std::string _library;
    StreamWriter _out;
    int32_t _lastId = 0;
    int32_t _libraryId = 0;
    std::unordered_map<const void*, int32_t> _metadata;
    const void* _lastMetadataKey = nullptr;
    int32_t _lastMetadataId = 0;
    std::unordered_map<const void*, int32_t> _shared;
    std::unordered_map<std::string_view, int32_t> _strings;
    std::map<TypeReference, int32_t> _types;
    std::vector<Deferred> _queue;
};

}  // namespace engine::nrbf
