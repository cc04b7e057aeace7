/*
 * Turns single records and values into bytes at the end of one growing buffer. Record methods put
 * down a type byte, then the fixed fields, and leave member or element values to the caller, who
 * must write them next in the declared order. Nearly everything funnels through Put, which calls
 * Grow when space runs out. Numbers are copied as they lie in memory, which gives the
 * little-endian layout only on a little-endian machine. Values the format cannot hold raise
 * WriteError.
 */
#include "engine/nrbf/stream_writer.h"

#include <algorithm>
#include <new>

namespace engine::nrbf {

std::vector<uint8_t> StreamWriter::Take() {
    // Copies the bytes out; the buffer keeps its capacity for further writing.
    std::vector<uint8_t> bytes(_buffer, _buffer + _size);
    _size = 0;
    return bytes;
}

void StreamWriter::Grow(size_t n) {
    // Doubling keeps repeated small appends cheap, and the second term covers an empty buffer or a
    // large request: a first 1-byte write allocates 4097 bytes.
    size_t capacity = std::max(_capacity * 2, _size + n + 4096);
    auto* grown = static_cast<uint8_t*>(std::realloc(_buffer, capacity));
    // A failed realloc leaves the old block valid and still owned by _buffer, so the destructor
    // frees it.
    if (!grown) {
        throw std::bad_alloc();
    }
    _buffer = grown;
    _capacity = capacity;
}

// The id must match the root's record: Write() passes 1, which is also what its first NewId()
// returns.
void StreamWriter::Header(int32_t rootId) {
    U8(uint8_t(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
}

void StreamWriter::Library(int32_t id, std::string_view name) {
    U8(uint8_t(RecordType::BinaryLibrary));
    I32(id);
    String(name);
}

void StreamWriter::Type(const MemberDef& member) { U8(uint8_t(member.Binary)); }

void StreamWriter::AdditionalInfo(const MemberDef& member) {
    switch (member.Binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: U8(uint8_t(member.Primitive)); break;
    case BinaryType::SystemClass: String(member.ClassName); break;
    case BinaryType::Class:
        String(member.ClassName);
        I32(member.LibraryId);
        break;
    // The remaining kinds are fully described by their type byte.
    default: break;
    }
}

void StreamWriter::ClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberDef> members,
                                            int32_t libraryId) {
    U8(uint8_t(libraryId != 0 ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes));
    I32(id);
    String(name);
    I32(static_cast<int32_t>(members.size()));
    for (const MemberDef& member : members) {
        String(member.Name);
    }
    // Names, type bytes and extra type data form three separate runs, all in member order, so the
    // loops cannot be merged.
    for (const MemberDef& member : members) {
        Type(member);
    }
    for (const MemberDef& member : members) {
        AdditionalInfo(member);
    }
    if (libraryId != 0) {
        I32(libraryId);
    }
}

void StreamWriter::ObjectString(int32_t id, std::string_view text) {
    U8(uint8_t(RecordType::BinaryObjectString));
    I32(id);
    String(text);
}

void StreamWriter::Reference(int32_t id) {
    uint8_t record[5];
    record[0] = uint8_t(RecordType::MemberReference);
    std::memcpy(record + 1, &id, 4);
    Put(record, 5);
}

void StreamWriter::Nulls(int32_t count) {
    if (count == 1) {
        U8(uint8_t(RecordType::ObjectNull));
    } else if (count <= 255) {
        // The count must fit one byte here; 300 nulls take the five-byte form below.
        U8(uint8_t(RecordType::ObjectNullMultiple256));
        U8(static_cast<uint8_t>(count));
    } else {
        U8(uint8_t(RecordType::ObjectNullMultiple));
        I32(count);
    }
}

void StreamWriter::PrimitiveTyped(PrimitiveType type) {
    U8(uint8_t(RecordType::MemberPrimitiveTyped));
    U8(uint8_t(type));
}

void StreamWriter::ArraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type) {
    U8(uint8_t(RecordType::ArraySinglePrimitive));
    I32(id);
    I32(length);
    U8(uint8_t(type));
}

void StreamWriter::ArraySingleString(int32_t id, int32_t length) {
    U8(uint8_t(RecordType::ArraySingleString));
    I32(id);
    I32(length);
}

void StreamWriter::BinaryArray(int32_t id, BinaryArrayType shape, int32_t length, const MemberDef& element) {
    U8(uint8_t(RecordType::BinaryArray));
    I32(id);
    U8(uint8_t(shape));
    // One dimension, hence the single length after it.
    I32(1);
    I32(length);
    Type(element);
    AdditionalInfo(element);
}

void StreamWriter::Char(char16_t v) {
    uint32_t c = v;
    if (c < 0x80) {
        U8(static_cast<uint8_t>(c));
    } else if (c < 0x800) {
        uint8_t b[2] = {uint8_t(0xC0 | (c >> 6)), uint8_t(0x80 | (c & 0x3F))};
        // For example, U+00E9 becomes C3 A9.
        Put(b, 2);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        throw WriteError("a Char cannot hold the lone UTF-16 surrogate " + std::to_string(c));
    } else {
        uint8_t b[3] = {uint8_t(0xE0 | (c >> 12)), uint8_t(0x80 | ((c >> 6) & 0x3F)), uint8_t(0x80 | (c & 0x3F))};
        Put(b, 3);
    }
}

void StreamWriter::Date(const DateTime& v) {
    if (v.Ticks < 0 || v.Ticks > DateTime::MaxTicks || uint8_t(v.Kind) > 2) {
        throw WriteError("DateTime ticks " + std::to_string(v.Ticks) + " are outside the framework's range");
    }
    // Kind 2 sets the top bit. The check above stops negative ticks from overwriting the kind
    // bits.
    uint64_t bits = uint64_t(v.Ticks) | (uint64_t(v.Kind) << 62);
    Put(&bits, 8);
}

void StreamWriter::DecimalText(std::string_view text) {
    // The framework parses the text back with the invariant culture.
    bool digits = false;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && i == 0)) {
            // Clearing the flag rejects text that already had digits, such as "1.2.3" or "1-".
            digits = false;
            break;
        }
    }
    if (!digits) {
        throw WriteError("'" + std::string(text) + "' is not a decimal number");
    }
    String(text);
}

void StreamWriter::String(std::string_view text) {
    if (!IsValidUtf8(text)) {
        throw WriteError("text is not valid UTF-8");
    }
    if (text.size() > 0x7FFFFFFF) {
        throw WriteError("text longer than 2 GiB");
    }
    uint32_t length = static_cast<uint32_t>(text.size());
    uint8_t prefix[5];
    size_t n = 0;
    // Low groups go first, with the high bit marking that more follow: 300 gives AC 02. Empty text
    // still writes one zero byte, and a 31-bit length fits the five-byte prefix.
    do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        prefix[n++] = length ? (b | 0x80) : b;
    } while (length);
    Put(prefix, n);
    Put(text.data(), text.size());
}

}  // namespace engine::nrbf
