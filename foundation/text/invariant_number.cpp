/*
 * Converts numbers to and from text with to_chars and from_chars, which ignore the locale.
 * Formatting first makes scientific text, splits it into digits and an exponent, and lays those
 * out again in fixed or exponent form. Parsing trims blanks, handles the sign itself where
 * from_chars would not, and accepts a number only if all the remaining text was consumed.
 */
#include "foundation/text/invariant_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

// Strips spaces and tabs only, so a line break at either end makes the parse fail. The result is a
// view into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Lays out the significant digits `digits` (no dot, no sign) with the decimal
// exponent `exponent` of the first digit, in fixed or exponent form.
std::string Layout(bool negative, std::string digits, int exponent, int maxFixedExponent) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // With a limit of 7, 1234567 (exponent 6) stays fixed and 10000000 becomes "1E+07"; at the low
    // end 0.0001 stays fixed and 0.00001 becomes "1E-05".
    if (exponent < -4 || exponent >= maxFixedExponent) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += buffer;
    } else if (exponent < 0) {
        out += "0.";
        // Digits "25" with exponent -4 need three zeros after the point: "0.00025".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        // Digits "15" with exponent 3 are padded to "1500"; digits "1234" with exponent 1 are
        // split into "12.34".
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole, std::string::npos);
        }
    }
    return out;
}

// Splits a "d.dddde±x" scientific text into its digits and exponent.
void SplitScientific(std::string_view text, std::string& digits, int& exponent) {
    digits.clear();
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars reads a minus but not a plus, so the plus of "e+05" must go first.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
}

template <class F>
std::optional<std::string> NonFinite(F value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

template <class F>
std::string FormatShortest(F value, int maxFixedExponent) {
    if (auto special = NonFinite(value)) return *special;
    // Negative zero keeps its sign here, so that it reads back as negative zero.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that restore the same F. Only the
    // magnitude is passed, because Layout adds the sign.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string digits;
    int exponent = 0;
    SplitScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), digits, exponent);
    return Layout(std::signbit(value), digits, exponent, maxFixedExponent);
}

template <class F>
std::optional<F> ParseReal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
        // from_chars takes a minus of its own, so without this test "+-5" and "--5" would be read
        // as numbers.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // A sign before "NaN" is accepted and has no effect.
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "Infinity") return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    // from_chars would also take "inf", "nan" and hexadecimal forms; only digits,
    // one point and one exponent belong to the invariant form.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return std::nullopt;
    }
    F value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The pointer test refuses leftovers: "1.5.2" stops after "1.5". A value out of range is
    // reported through ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::string InvariantNumber::Format(float value) { return FormatShortest(value, 7); }

std::string InvariantNumber::Format(double value) { return FormatShortest(value, 15); }

std::string InvariantNumber::FormatSignificant(float value, int digits) {
    if (auto special = NonFinite(value)) return *special;
    // Unlike Format, this drops the sign of negative zero.
    if (value == 0) return "0";
    if (digits < 1) digits = 1;
    if (digits > 9) digits = 9;
    char buffer[64];
    // The precision counts digits after the point, hence digits - 1. The same digit count is the
    // exponent limit in Layout, so 1234 with 3 digits gives "1.23E+03".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                                std::chars_format::scientific, digits - 1);
    std::string text;
    int exponent = 0;
    SplitScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), text, exponent);
    return Layout(std::signbit(value), text, exponent, digits);
}

std::optional<float> InvariantNumber::ParseFloat(std::string_view text) { return ParseReal<float>(text); }

std::optional<double> InvariantNumber::ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<std::int32_t> InvariantNumber::ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // After a removed plus, from_chars would still accept a minus, so "+-5" is refused here.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as "12.5" leaves ".5" unread and therefore gives none.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}
