/*
 * Maps kind bytes to names and holds two checks on raw input: which kind bytes may stand for a
 * value, and whether text is well-formed UTF-8. The functions keep no state and answer bad input
 * with "unknown" or false rather than an exception, so the caller picks the error, as
 * StreamWriter::String does when it turns a failed UTF-8 check into a WriteError.
 */
#include "engine/nrbf/format.h"

namespace engine::nrbf {

std::string_view RecordTypeName(uint8_t type) {
    // RecordType has a fixed underlying type, so casting an undefined byte such as 18 is well
    // defined; it matches no case and ends at "unknown".
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
    }
    return "unknown";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    }
    return "unknown";
}

bool IsValuePrimitive(uint8_t type) {
    // Leaves out the gap at 4 and also Null (17) and String (18), so a kind can have a name in
    // PrimitiveTypeName and still be refused here.
    return type >= 1 && type <= 16 && type != 4;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The high bits of the lead byte give the sequence length; a stray continuation byte (0x80
        // to 0xBF) or a byte from 0xF8 up gives 0.
        size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // text fails instead of reading past it.
        if (len == 0 || i + len > n) {
            return false;
        }
        // The mask keeps the payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9 it
        // leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. C0 80 decodes to 0, below
        // 0x80, so that overlong form is refused.
        static constexpr uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace engine::nrbf
