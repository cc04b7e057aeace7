// The typed container codecs (containers of the basic kinds) against the
// general ones (containers of records and other composites).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "net/protocol/serializer.h"
#include "tests/net/hex_bytes.h"

namespace {

using Kind = SerializerError::Kind;

// Wraps a container as the single optional field of a record, so the codecs run as they do for a
// packet's fields. The field starts with a presence byte: 01 when there is a value, 00 alone when
// there is none.
template <class T>
struct One {
    std::optional<T> Value;
    FLING_FIELDS(One, Value)
};

template <class T>
std::string Encode(const T& value) {
    return ToHex(Serializer::Serialize(One<T>{value}));
}

template <class T>
std::optional<T> Decode(std::string_view hex) {
    return Serializer::Deserialize<One<T>>(Hex(hex)).Value;
}

// Returns nullopt when decoding succeeds, so a comparison with an expected Kind fails in that
// case. Exceptions of other types pass through to the test.
template <class T>
std::optional<Kind> FailureOf(std::string_view hex) {
    try {
        (void)Serializer::Deserialize<One<T>>(Hex(hex));
    } catch (const SerializerError& error) {
        return error.ErrorKind();
    }
    return std::nullopt;
}

TEST(ContainerCodecs, ListsAndArraysOfBasicKinds) {
    // 01 marks the field present and 06 is the count 3 in ZigZag form. Then 02 is 1, 01 is -1, and
    // D8 04 is 600, the ZigZag form of 300.
    EXPECT_EQ(Encode(std::vector<std::int32_t>{1, -1, 300}), "01 06 02 01 D8 04");
    EXPECT_EQ(ToHex(Serializer::Serialize(One<std::vector<std::int32_t>>{})), "00");
    EXPECT_EQ(Encode(std::vector<std::int32_t>{}), "01 00");
    // A string element has its own presence byte: 00 is the null one, while 01 01 61 is present,
    // length 1, "a". The length is written plain, unlike the ZigZag count 04 for two elements.
    EXPECT_EQ(Encode(std::vector<std::optional<std::string>>{std::nullopt, "a"}), "01 04 00 01 01 61");
    EXPECT_EQ(Encode(std::vector<std::int64_t>{-3, std::int64_t{1} << 40}), "01 04 05 80 80 80 80 80 40");
    EXPECT_EQ(Encode(std::vector<char16_t>{u'A', u'\u00E9'}), "01 04 41 C3 A9");  // counts characters, not bytes
    EXPECT_EQ(Encode(std::vector<bool>{true, false}), "01 04 01 00");

    EXPECT_EQ(Decode<std::vector<std::int32_t>>("01 06 02 01 D8 04"), (std::vector<std::int32_t>{1, -1, 300}));
    EXPECT_EQ(Decode<std::vector<std::optional<std::string>>>("01 04 00 01 01 61"),
              (std::vector<std::optional<std::string>>{std::nullopt, "a"}));
    // The byte 02 also reads as true, although true is written as 01.
    EXPECT_EQ(Decode<std::vector<bool>>("01 04 01 02"), (std::vector<bool>{true, true}));
}

TEST(ContainerCodecs, DictionariesWriteKeyThenValue) {
    EXPECT_EQ(Encode(std::map<std::int32_t, bool>{{5, true}}), "01 02 0A 01");
    EXPECT_EQ(Encode(std::map<std::string, std::int32_t>{{"a", 1}}), "01 02 01 01 61 02");
    // The key 300 is AC 02 as a plain varint. Floats are four bytes, lowest first, so 0.5 is 00 00
    // 00 3F.
    EXPECT_EQ(Encode(std::map<std::uint32_t, float>{{7, 0.5f}, {300, -1.0f}}),
              "01 04 07 00 00 00 3F AC 02 00 00 80 BF");  // uint keys take no ZigZag
    const auto decoded = Decode<std::unordered_map<std::uint32_t, float>>("01 04 07 00 00 00 3F AC 02 00 00 80 BF");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->at(7), 0.5f);
    EXPECT_EQ(decoded->at(300), -1.0f);
}

TEST(ContainerCodecs, NegativeCountFailsTypedCodecs) {
    // "01 01": present, count -1.
    EXPECT_EQ(FailureOf<std::vector<std::int32_t>>("01 01"), Kind::InvalidArgument);
    EXPECT_EQ(FailureOf<std::vector<std::uint8_t>>("01 01"), Kind::InvalidArgument);
    EXPECT_EQ(FailureOf<std::vector<std::string>>("01 01"), Kind::InvalidArgument);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((FailureOf<std::map<std::int32_t, bool>>("01 01")), Kind::InvalidArgument);
    EXPECT_EQ((FailureOf<std::map<std::string, std::string>>("01 01")), Kind::InvalidArgument);
}

// The same bytes that fail the typed codecs give a present but empty container here. Moving a
// container type from one group to the other therefore changes how a count of -1 is treated.
TEST(ContainerCodecs, NegativeCountEmptiesGeneralListsAndDictionaries) {
    const auto list = Decode<std::vector<std::shared_ptr<CustomVector3>>>("01 01");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
    const auto levels = Decode<std::map<std::int32_t, std::shared_ptr<CustomLevel>>>("01 01");
    ASSERT_TRUE(levels.has_value());
    EXPECT_TRUE(levels->empty());
    const auto longKeys = Decode<std::map<std::int64_t, std::int32_t>>("01 01");  // no typed codec for long keys
    ASSERT_TRUE(longKeys.has_value());
    EXPECT_TRUE(longKeys->empty());
}

TEST(ContainerCodecs, RepeatedOrAbsentKeysFail) {
    // 04 announces two entries and both have key 0A, which is 5. The differing values do not
    // matter: the repeat is refused, not overwritten.
    EXPECT_EQ((FailureOf<std::map<std::int32_t, bool>>("01 04 0A 01 0A 00")), Kind::InvalidArgument);
    EXPECT_EQ((FailureOf<std::map<std::int32_t, std::shared_ptr<CustomVector3>>>("01 04 0A 00 0A 00")),
              Kind::InvalidArgument);
    // The 00 after the count is the presence byte of a null string, which is refused as a key.
    EXPECT_EQ((FailureOf<std::map<std::string, std::int32_t>>("01 02 00 02")), Kind::InvalidArgument);
}

}  // namespace
