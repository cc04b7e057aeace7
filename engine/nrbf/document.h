#pragma once
// A whole MS-NRBF stream parsed into plain tables: every object record (class,
// string, array) with its members or elements, the class metadata and the libraries.
// Parsing is strict and bounded; references between objects are resolved once the
// whole stream is read, so forward references work and dangling ones are errors.
// Nothing here builds a game object: the record mapping (record_reader.h) does that.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/format.h"
#include "engine/nrbf/read_error.h"

namespace engine::nrbf {

/// What a value slot holds.
enum class ValueKind : uint8_t {
    Null,       ///< ObjectNull (or one slot of a null run)
    Primitive,  ///< inline primitive bytes or a MemberPrimitiveTyped record
    Object,     ///< an object record: inline, or reached through a MemberReference
};

/// One member of a class record or one element of an array.
struct Value {
    ValueKind Kind = ValueKind::Null;
    /// The primitive kind, for Kind == Primitive.
    PrimitiveType Type = PrimitiveType::Null;
    /// Index into Document::Object, for Kind == Object.
    uint32_t Object = 0;
    /// The primitive's bits, zero-extended; a Char is its UTF-16 code unit, a Decimal
    /// the index of its text (Document::DecimalText), a DateTime the packed 64 bits.
    uint64_t Bits = 0;

    /// The bits read as the primitive's own C++ type (the caller checks Type first).
    bool AsBoolean() const { return Bits != 0; }
    int64_t AsInt64() const {
        switch (Type) {
        case PrimitiveType::SByte: return static_cast<int8_t>(Bits);
        case PrimitiveType::Int16: return static_cast<int16_t>(Bits);
        case PrimitiveType::Int32: return static_cast<int32_t>(Bits);
        default: return static_cast<int64_t>(Bits);
        }
    }
    float AsSingle() const {
        uint32_t raw = static_cast<uint32_t>(Bits);
        float out;
        std::memcpy(&out, &raw, 4);
        return out;
    }
    double AsDouble() const {
        double out;
        std::memcpy(&out, &Bits, 8);
        return out;
    }
    /// Kind bits 3 mark a local time in the repeated hour of a daylight-saving change;
    /// it reads as Local, as the framework reports it.
    DateTime AsDateTime() const {
        uint64_t kind = Bits >> 62;
        return DateTime{static_cast<int64_t>(Bits & 0x3FFFFFFFFFFFFFFFull),
                        kind == 3 ? DateTimeKind::Local : static_cast<DateTimeKind>(kind)};
    }
};

/// What an object record is.
enum class ObjectKind : uint8_t {
    Class,           ///< a class record: ClassWithId or ...WithMembersAndTypes
    String,          ///< BinaryObjectString
    PrimitiveArray,  ///< ArraySinglePrimitive
    ObjectArray,     ///< ArraySingleObject
    StringArray,     ///< ArraySingleString
    BinaryArray,     ///< BinaryArray, of any shape and element kind
};

/// The declared kind of one member or of the elements of a BinaryArray.
struct MemberType {
    BinaryType Binary = BinaryType::Object;
    /// For Primitive and PrimitiveArray.
    PrimitiveType Primitive = PrimitiveType::Null;
    /// For SystemClass and Class.
    std::string ClassName;
    /// For Class: the library the class lives in.
    int32_t LibraryId = 0;
};

/// Metadata of a class record, shared by every ClassWithId that reuses it.
struct ClassInfo {
    std::string Name;
    /// 0 for a class of the framework (SystemClassWithMembersAndTypes).
    int32_t LibraryId = 0;
    std::vector<std::string> MemberNames;
    std::vector<MemberType> MemberTypes;

    /// Index of the member with this name, or -1; `hint` is tried first, so a
    /// caller walking the members in stream order pays one comparison each.
    int FindMember(std::string_view name, size_t hint) const {
        if (hint < MemberNames.size() && MemberNames[hint] == name) {
            return static_cast<int>(hint);
        }
        for (size_t i = 0; i < MemberNames.size(); ++i) {
            if (MemberNames[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

/// Shape and element kind of a BinaryArray.
struct ArrayInfo {
    BinaryArrayType Shape = BinaryArrayType::Single;
    std::vector<int32_t> Lengths;
    std::vector<int32_t> LowerBounds;
    MemberType Element;
};

/// One object record of the stream.
struct ObjectRecord {
    ObjectKind Kind = ObjectKind::Class;
    /// The record kind it was read from (ClassWithId, BinaryArray, ...).
    RecordType Record = RecordType::ClassWithId;
    /// Element kind, for PrimitiveArray.
    PrimitiveType Element = PrimitiveType::Null;
    /// Whether the elements are kept as bytes: a fixed-size primitive array, or an
    /// array of plain value records kept packed (PackedArray; First is then its index).
    bool Raw = false;
    int32_t Id = 0;
    /// Byte offset of the record in the stream.
    uint32_t Offset = 0;
    /// ClassInfo index (Class) or ArrayInfo index (BinaryArray).
    uint32_t Info = 0;
    /// Start of the members or elements in the value table, of the text in the text
    /// table (String), or of the bytes in the byte table (raw PrimitiveArray).
    uint32_t First = 0;
    /// Number of members or elements; bytes of text for a String.
    uint32_t Count = 0;
};

/// An array whose elements are all ClassWithId records of one class of plain numbers
/// (the keys of a curve), kept as the records' bytes in one copy instead of one
/// object and its values per element. Only a parse that names the class packs it.
struct PackedArray {
    /// ClassInfo index of every element.
    uint32_t Class = 0;
    /// Bytes of one element's members.
    uint32_t Size = 0;
    /// Bytes from one element's members to the next one's (its record as the stream holds it).
    uint32_t Stride = 0;
    /// Start of the first element's members in the byte table.
    uint32_t First = 0;
};

/// A library (assembly) named by a BinaryLibrary record.
struct Library {
    int32_t Id = 0;
    std::string Name;
};

/// Deepest nesting of inline records the parser accepts; the game's records nest a
/// handful deep, so this only stops hostile input from exhausting the stack.
inline constexpr int MaxDepth = 64;

/// A parsed stream. Parse() throws ReadError on any fault; a Document that exists is
/// consistent: every Value::Object index is valid and the root exists.
class Document {
public:
    /// Parses a whole stream, which must end with its MessageEnd record.
    static Document Parse(std::span<const uint8_t> bytes);
    /// As Parse(bytes), but an array of records of one of `packedClasses` (value records
    /// of plain numbers) is kept packed (PackedArray) when nothing else refers to its
    /// elements; a reader that asks for them by type reads them without the tables.
    static Document Parse(std::span<const uint8_t> bytes, std::span<const std::string_view> packedClasses);

    /// Index of the root object (named by the stream header).
    uint32_t Root() const { return _root; }
    /// Number of object records.
    size_t ObjectCount() const { return _objects.size(); }
    /// Object record by index.
    const ObjectRecord& Object(uint32_t index) const { return _objects[index]; }
    /// Metadata of a Class object.
    const ClassInfo& Class(const ObjectRecord& object) const { return _classes[object.Info]; }
    /// Shape of a BinaryArray object.
    const ArrayInfo& Array(const ObjectRecord& object) const { return _arrays[object.Info]; }
    /// Members of a Class object, or elements of an array that keeps values (all but raw
    /// primitive arrays and packed arrays).
    std::span<const Value> Values(const ObjectRecord& object) const {
        if (object.Kind == ObjectKind::String || object.Raw) {
            return {};
        }
        return std::span<const Value>(_values.data() + object.First, object.Count);
    }
    /// Text of a String object (UTF-8).
    std::string_view Text(const ObjectRecord& object) const;
    /// Raw little-endian elements of a raw PrimitiveArray.
    std::span<const uint8_t> Bytes(const ObjectRecord& object) const;
    /// Element `index` of any array object as a Value (raw primitive arrays included;
    /// null for a packed array, whose elements Packed() gives).
    Value Element(const ObjectRecord& object, uint32_t index) const;
    /// The packing of an array object, or null when its elements are values.
    const PackedArray* Packed(const ObjectRecord& object) const {
        return object.Raw && object.Kind != ObjectKind::PrimitiveArray ? &_packed[object.First] : nullptr;
    }
    /// Class of the elements of a packed array.
    const ClassInfo& Class(const PackedArray& packed) const { return _classes[packed.Class]; }
    /// Members of element `index` of a packed array, as Values, into `out` (one per member).
    void PackedMembers(const ObjectRecord& object, uint32_t index, Value* out) const;
    /// The members' little-endian bytes of element `index` of a packed array.
    const uint8_t* PackedBytes(const PackedArray& packed, uint32_t index) const {
        return _bytes.data() + packed.First + size_t(index) * packed.Stride;
    }
    /// Text of a Decimal primitive.
    std::string_view DecimalText(const Value& value) const { return _decimals[value.Bits]; }
    /// Size in bytes of the stream that was parsed.
    size_t Size() const { return _size; }
    /// Every library, in stream order.
    const std::vector<Library>& Libraries() const { return _libraries; }
    /// Name of a library by id, or "" when the id is 0 (the framework's own).
    std::string_view LibraryName(int32_t id) const;

private:
    friend class Parser;
    uint32_t _root = 0;
    size_t _size = 0;
    std::vector<ObjectRecord> _objects;
    std::vector<ClassInfo> _classes;
    std::vector<ArrayInfo> _arrays;
    std::vector<PackedArray> _packed;
    std::vector<Value> _values;
    std::string _text;
    std::vector<uint8_t> _bytes;
    std::vector<std::string> _decimals;
    std::vector<Library> _libraries;
};

}  // namespace engine::nrbf
