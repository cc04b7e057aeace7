#pragma once
// The vocabulary of the MS-NRBF stream format (the .NET remoting binary format):
// record kinds, member kinds, primitive kinds, and the value types that have no
// direct C++ counterpart (date and time, time span, decimal, type reference).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

/// Record kinds, with the byte each one starts with in a stream.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a member or an array element is stored: inline primitive bytes, or a record.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive kinds. The gap at 4 is in the format itself.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Shape of a BinaryArray record.
enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Readable name of a record kind ("ClassWithId"), or "unknown".
std::string_view RecordTypeName(uint8_t type);
/// The framework's name of a primitive kind ("Int32"), or "unknown".
std::string_view PrimitiveTypeName(PrimitiveType type);
/// Bytes a primitive takes in a stream; 0 for the variable-length ones (Char, Decimal)
/// and for the kinds that hold no value.
/// Table behind PrimitiveSize(), by kind byte.
inline constexpr uint8_t PrimitiveSizes[19] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
constexpr int PrimitiveSize(PrimitiveType type) {
    return uint8_t(type) < 19 ? PrimitiveSizes[uint8_t(type)] : 0;
}
/// Whether the byte names a primitive kind that may appear as a value.
bool IsValuePrimitive(uint8_t type);

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates), the
/// only encoding a stream's text may use.
bool IsValidUtf8(std::string_view text);

/// The kind bits of a stored date and time.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A date and time as the framework stores it: 100 ns ticks since 0001-01-01 and a kind.
/// The stream packs both into 64 bits, the kind in the top two.
struct DateTime {
    /// Largest tick count the framework accepts (9999-12-31 23:59:59.9999999).
    static constexpr int64_t MaxTicks = 3155378975999999999;
    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;
    auto operator<=>(const DateTime&) const = default;
};

/// A duration in 100 ns ticks.
struct TimeSpan {
    int64_t Ticks = 0;
    auto operator<=>(const TimeSpan&) const = default;
};

/// A decimal number, kept as the invariant text the stream holds ("1.5"), so no
/// digit is lost; the game stores none, it is here for completeness of the format.
struct Decimal {
    std::string Text = "0";
    auto operator<=>(const Decimal&) const = default;
};

/// A reference to a type, stored in the framework's form for type references
/// (a System.UnitySerializationHolder record): the full type name and its assembly.
struct TypeReference {
    std::string TypeName;
    std::string AssemblyName;
    auto operator<=>(const TypeReference&) const = default;
};

/// Assembly-qualified suffix of the framework's own types in type names.
inline constexpr std::string_view SystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace engine::nrbf
