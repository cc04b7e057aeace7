/*
 * Checks number formatting and parsing that must give the same text on any machine, whatever the C
 * locale. Formatting is compared with fixed strings, then fed back through the parser to show that
 * no bits are lost. Parsing returns an empty optional for text it refuses.
 */
#include "foundation/text/invariant_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(InvariantNumber, FloatForms) {
    // Small and large values switch to an exponent: 0.0001 and 1234567 stay plain, while 1e-5 and
    // the eight-digit 12345678 do not.
    const std::pair<float, const char*> rows[] = {
        {0.25f, "0.25"},        {0.0f, "0"},          {-3.0f, "-3"},           {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},    {1234567.0f, "1234567"}, {12345678.0f, "1.2345678E+07"}, {0.1f, "0.1"},
        {3.4028235e38f, "3.4028235E+38"}, {100.5f, "100.5"}, {-0.5f, "-0.5"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(InvariantNumber::Format(value), text);
}

TEST(InvariantNumber, EveryFormattedFloatReadsBack) {
    // The list includes the smallest normal and the smallest subnormal float. 16777217 has no
    // exact float, so the literal itself is already 16777216.
    const float values[] = {0.1f, 1.0f / 3.0f, 2.5f, -7.125f, 1e-5f, 1.17549435e-38f, 1e-45f, 3.4028235e38f,
                            16777217.0f, 0.3f, 123.456f};
    for (float v : values) {
        auto back = InvariantNumber::ParseFloat(InvariantNumber::Format(v));
        ASSERT_TRUE(back.has_value()) << InvariantNumber::Format(v);
        // Comparing bytes is stricter than ==, which would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << InvariantNumber::Format(v);
    }
    EXPECT_TRUE(std::isnan(*InvariantNumber::ParseFloat("NaN")));
    EXPECT_EQ(*InvariantNumber::ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
}

TEST(InvariantNumber, ParsingIgnoresTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be invalidated by the next call, so the name is copied before
    // the switch. The locale is process-wide and must be restored for later tests.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may not exist; the point is it must not matter
    EXPECT_EQ(*InvariantNumber::ParseFloat("0.25"), 0.25f);
    EXPECT_EQ(InvariantNumber::Format(0.25f), "0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(InvariantNumber, BadFloatTextIsRefused) {
    // Special values need their exact spelling: "inf" and "nan" fail although "NaN" and
    // "-Infinity" parse. Outer blanks and a leading plus are fine.
    for (const char* bad : {"", " ", "0,25", "1.2.3", "abc", "inf", "nan", "0x10", "--1", "1e", "1e99999", "1 2"})
        EXPECT_FALSE(InvariantNumber::ParseFloat(bad).has_value()) << bad;
    EXPECT_EQ(*InvariantNumber::ParseFloat(" +1.5e2 "), 150.0f);
}

TEST(InvariantNumber, Integers) {
    EXPECT_EQ(*InvariantNumber::ParseInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(*InvariantNumber::ParseInt(" 42 "), 42);
    EXPECT_EQ(*InvariantNumber::ParseInt("+7"), 7);
    // 2147483648 is one above INT32_MAX and is refused, not wrapped or clamped.
    for (const char* bad : {"", "2147483648", "1.0", "12a", "+-1", "- 1"})
        EXPECT_FALSE(InvariantNumber::ParseInt(bad).has_value()) << bad;
}

TEST(InvariantNumber, SignificantDigits) {
    EXPECT_EQ(InvariantNumber::FormatSignificant(2.265f, 7), "2.265");
    EXPECT_EQ(InvariantNumber::FormatSignificant(1.0f / 3.0f, 7), "0.3333333");
    // Seven digits round the eighth away, 1.2345678 becoming 1.234568, where Format keeps all
    // eight.
    EXPECT_EQ(InvariantNumber::FormatSignificant(12345678.0f, 7), "1.234568E+07");
}

}  // namespace
