/*
 * Checks Base64 encoding and strict decoding with known pairs, a full byte round trip, damaged
 * input and embedded line breaks.
 */
#include "foundation/text/base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, KnownVectors) {
    const std::pair<const char*, const char*> rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
    };
    for (const auto& [plain, encoded] : rows) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    // 256 bytes leave one over after groups of three, so padding is covered as well.
    std::vector<std::uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    auto decoded = Base64::Decode(Base64::Encode(bytes));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, DamagedTextIsRefused) {
    // Refused are missing or excess padding, text after it and foreign characters. "Zh==" differs
    // from the valid "Zg==" just in bits that padding leaves unused, and those must be zero.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zh==", "Zm9=", "=Zg=", "Zm\x80v", "Zg=x"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Base64, BlanksAreSkipped) {
    auto decoded = Base64::Decode("Zm9v\r\nYmFy");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "foobar");
}

}  // namespace
