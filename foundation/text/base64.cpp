/*
 * Converts between bytes and Base64 text through 24-bit groups, three bytes to four characters.
 * Encoding indexes the alphabet directly; decoding uses an inverse table built from that same
 * alphabet at compile time, so both directions agree. Decoding gives up at the first fault and
 * returns no partial result.
 */
#include "foundation/text/base64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    // -1 marks a byte outside the alphabet; 0 could not, being the value of 'A'.
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto DecodeTable = MakeDecodeTable();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(Alphabet[(group >> 18) & 63]);
        out.push_back(Alphabet[(group >> 12) & 63]);
        out.push_back(Alphabet[(group >> 6) & 63]);
        out.push_back(Alphabet[group & 63]);
    }
    std::size_t left = bytes.size() - i;
    if (left == 1) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out.push_back(Alphabet[(group >> 18) & 63]);
        out.push_back(Alphabet[(group >> 12) & 63]);
        out.append("==");
    } else if (left == 2) {
        std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out.push_back(Alphabet[(group >> 18) & 63]);
        out.push_back(Alphabet[(group >> 12) & 63]);
        out.push_back(Alphabet[(group >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);  // never more than the text itself
    std::uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    for (char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Padding may only fill the last one or two places of the last group.
            if (inGroup < 2) return std::nullopt;
            ++padding;
            group <<= 6;
            if (++inGroup == 4) {
                // One pad leaves 18 data bits for two bytes, so two spare bits must be zero; two
                // pads leave 12 for one byte, with four spare. "QQ==" gives 0x410000 and the byte
                // 0x41, while "QR==" gives 0x411000 and is refused.
                if (padding == 1) {
                    if (group & 0xFF) return std::nullopt;
                    out.push_back(static_cast<std::uint8_t>(group >> 16));
                    out.push_back(static_cast<std::uint8_t>(group >> 8));
                } else {
                    if (group & 0xFFFF) return std::nullopt;
                    out.push_back(static_cast<std::uint8_t>(group >> 16));
                }
                // padding stays set, so later data is refused, and another '=' fails the inGroup
                // test.
                inGroup = 0;
                group = 0;
            }
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        std::int8_t value = DecodeTable[static_cast<unsigned char>(c)];
        if (value < 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++inGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            inGroup = 0;
            group = 0;
        }
    }
    // An unfinished group is refused, but empty text decodes to an empty vector.
    if (inGroup != 0) return std::nullopt;
    return out;
}
