/*
 * Filters a UTF-8 text one code point at a time, copying the original bytes of those it keeps.
 */
#include "foundation/text/file_name.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

std::string KeepLettersDigitsAndBlanks(std::string_view text) {
    std::string out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t at = 0;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // Advances `at` past the whole sequence, so start..at spans one character's bytes: 0..2
        // for a leading "é".
        U8_NEXT(bytes, at, length, c);
        if (c < 0) continue;  // a byte that is not UTF-8 is no letter
        // Tabs and combining marks match none of the three tests and are dropped.
        const bool keep = c == U' ' || (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0 || u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
        if (keep) out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
    return out;
}
