#pragma once
// The 128-bit decimal number of the body format: a 96-bit unsigned magnitude,
// a power-of-ten scale and a sign.

#include <algorithm>
#include <cstdint>
#include <string>

/// Value = (-1 if the sign bit is set) x (High:Mid:Low) / 10^scale.
struct Decimal {
    /// Low 32 bits of the magnitude.
    std::uint32_t Low = 0;
    /// Middle 32 bits of the magnitude.
    std::uint32_t Mid = 0;
    /// High 32 bits of the magnitude.
    std::uint32_t High = 0;
    /// Scale in bits 16 to 23 (0 to 28), sign in bit 31, every other bit 0.
    std::uint32_t Flags = 0;

    /// Bits of Flags that may be set.
    static constexpr std::uint32_t FlagsMask = 0x80FF'0000u;
    /// Largest scale.
    static constexpr std::uint32_t MaxScale = 28;

    /// The scale, 0 to 28 for a valid value.
    constexpr std::uint32_t Scale() const { return (Flags >> 16) & 0xFF; }
    /// Whether the sign bit is set.
    constexpr bool IsNegative() const { return (Flags & 0x8000'0000u) != 0; }
    /// Whether Flags holds only a scale up to 28 and the sign.
    constexpr bool HasValidFlags() const { return (Flags & ~FlagsMask) == 0 && Scale() <= MaxScale; }

    /// Same four words.
    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
};

/// The value in decimal digits, e.g. "-12.50"; for log lines.
inline std::string ToString(const Decimal& value) {
    std::uint32_t words[3] = {value.High, value.Mid, value.Low};
    std::string digits;
    bool isZero = false;
    while (!isZero) {
        // Divide the 96-bit magnitude by 10, most significant word first.
        std::uint64_t remainder = 0;
        isZero = true;
        for (std::uint32_t& word : words) {
            const std::uint64_t current = (remainder << 32) | word;
            word = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
            isZero = isZero && word == 0;
        }
        digits.push_back(static_cast<char>('0' + remainder));
    }
    const std::uint32_t scale = value.Scale();
    while (digits.size() <= scale) {
        digits.push_back('0');
    }
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) {
        digits.insert(digits.end() - scale, '.');
    }
    return value.IsNegative() ? "-" + digits : digits;
}
