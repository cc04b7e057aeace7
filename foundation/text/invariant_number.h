#pragma once
// Numbers as text in the invariant form, whatever the user's locale: "." as the
// decimal point, no group separators.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Writes and reads numbers the way every stored text and every shown number of the
/// game needs them.
class InvariantNumber {
public:
    /// The shortest text that reads back to the same float: "0.25", "-3", "1E-05",
    /// "3.4028235E+38". Exponents are used when the decimal exponent is below -4 or
    /// at least 7 (at least two exponent digits, always signed); NaN and the
    /// infinities are "NaN", "Infinity" and "-Infinity".
    static std::string Format(float value);
    /// The same for a double, with exponents from 15 up.
    static std::string Format(double value);
    /// At most `digits` (1..9) significant digits, then shortened as Format does:
    /// 2.265f with 7 gives "2.265".
    static std::string FormatSignificant(float value, int digits);

    /// A float from its invariant text: what Format writes, plus an optional "+",
    /// blanks around it and lower-case exponents; none for anything else, or for a
    /// finite value beyond the float range.
    static std::optional<float> ParseFloat(std::string_view text);
    /// A double, by the same rules.
    static std::optional<double> ParseDouble(std::string_view text);
    /// A 32-bit integer: decimal digits with an optional leading "-" or "+", blanks
    /// around it allowed; none when it is not one or does not fit.
    static std::optional<std::int32_t> ParseInt(std::string_view text);
};
