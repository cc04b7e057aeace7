#pragma once
// Base64 text (RFC 4648, section 4: the standard alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Encodes and decodes the standard Base64 alphabet used by the save file and the
/// scrambled preference entries.
class Base64 {
public:
    /// The Base64 text of the bytes, padded with "=" to whole groups of four.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Encode for the bytes of a text.
    static std::string Encode(std::string_view text);
    /// The bytes of a Base64 text, or none when it is not valid Base64: a character
    /// outside the alphabet, a length that is not a whole number of groups, padding
    /// anywhere but at the end, or non-zero bits in the padded group. ASCII blanks
    /// and line breaks between characters are skipped.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
