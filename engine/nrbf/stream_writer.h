#pragma once
// Low-level encoder of MS-NRBF records into a growing byte buffer. It knows the
// byte layout of each record and nothing about object graphs: ids, sharing and
// the order of records are the caller's (record_writer.h) business.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/format.h"

namespace engine::nrbf {

/// Thrown when a value cannot be put into a stream (a string that is not UTF-8,
/// a date outside the framework's range, a lone UTF-16 surrogate as a Char).
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Declared kind of one member (or of array elements) in a class or array record.
struct MemberDef {
    std::string Name;
    BinaryType Binary = BinaryType::Object;
    /// For Primitive and PrimitiveArray.
    PrimitiveType Primitive = PrimitiveType::Null;
    /// For SystemClass and Class.
    std::string ClassName;
    /// For Class: the library id written with the class name.
    int32_t LibraryId = 0;
};

/// Appends records to a byte buffer.
class StreamWriter {
public:
    /// Returns the bytes written so far and leaves the writer empty.
    std::vector<uint8_t> Take();
    /// Number of bytes written so far.
    size_t Size() const { return _size; }

    /// SerializedStreamHeader naming the root object's id.
    void Header(int32_t rootId);
    /// MessageEnd.
    void End() { U8(uint8_t(RecordType::MessageEnd)); }
    /// BinaryLibrary.
    void Library(int32_t id, std::string_view name);
    /// ClassWithMembersAndTypes (libraryId != 0) or SystemClassWithMembersAndTypes
    /// (libraryId == 0), up to the member values, which the caller writes next.
    void ClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberDef> members,
                                  int32_t libraryId);
    /// ClassWithId reusing the metadata of the class record `metadataId`.
    void ClassWithId(int32_t id, int32_t metadataId) {
        // Inline: a list of keys writes one of these per key.
        uint8_t record[9];
        record[0] = uint8_t(RecordType::ClassWithId);
        std::memcpy(record + 1, &id, 4);
        std::memcpy(record + 5, &metadataId, 4);
        Put(record, 9);
    }
    /// BinaryObjectString.
    void ObjectString(int32_t id, std::string_view text);
    /// MemberReference.
    void Reference(int32_t id);
    /// `count` nulls: ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
    void Nulls(int32_t count);
    /// MemberPrimitiveTyped: kind byte, then the caller writes the primitive.
    void PrimitiveTyped(PrimitiveType type);
    /// ArraySinglePrimitive header; the caller writes `length` primitives next.
    void ArraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type);
    /// ArraySingleString header; the caller writes `length` element records next.
    void ArraySingleString(int32_t id, int32_t length);
    /// One-dimensional BinaryArray header (Single, or Jagged for arrays of arrays).
    void BinaryArray(int32_t id, BinaryArrayType shape, int32_t length, const MemberDef& element);

    // Raw primitives, as they stand inside member data (little-endian).
    /// One byte.
    void U8(uint8_t v) { Put(&v, 1); }
    /// A Boolean: one byte, 0 or 1.
    void Boolean(bool v) { U8(v ? 1 : 0); }
    /// An Int16.
    void I16(int16_t v) { Put(&v, 2); }
    /// An Int32.
    void I32(int32_t v) { Put(&v, 4); }
    /// An Int64 (also a TimeSpan's ticks).
    void I64(int64_t v) { Put(&v, 8); }
    /// A Single.
    void Single(float v) { Put(&v, 4); }
    /// A Double.
    void Double(double v) { Put(&v, 8); }
    /// A Char: the UTF-8 form of one UTF-16 code unit (surrogates refused).
    void Char(char16_t v);
    /// A DateTime: ticks with the kind in the top two bits.
    void Date(const DateTime& v);
    /// A Decimal: its invariant text as a length-prefixed string.
    void DecimalText(std::string_view text);
    /// Length-prefixed UTF-8 string (7-bit groups of length, then the bytes).
    void String(std::string_view text);
    /// Raw bytes.
    void Put(const void* data, size_t n) {
        if (n == 0) {
            return;
        }
        if (_capacity - _size < n) {
            Grow(n);
        }
        std::memcpy(_buffer + _size, data, n);
        _size += n;
    }

    /// Room for `n` more bytes at the end, to be filled in place and kept with
    /// Advance (a record assembled without a size update per member).
    uint8_t* Room(size_t n) {
        if (_capacity - _size < n) {
            Grow(n);
        }
        return _buffer + _size;
    }
    /// Keeps `n` bytes written into Room().
    void Advance(size_t n) { _size += n; }

    /// An empty writer.
    StreamWriter() = default;
    ~StreamWriter() { std::free(_buffer); }
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

private:
    void Grow(size_t n);
    void Type(const MemberDef& member);
    void AdditionalInfo(const MemberDef& member);

    // A plain malloc'd buffer: realloc moves big blocks without copying, and no
    // byte is zeroed before it is written.
    uint8_t* _buffer = nullptr;
    size_t _capacity = 0;
    size_t _size = 0;
};

}  // namespace engine::nrbf
