/*
 * Checks Serializer against fixed hex strings, in both directions, and checks which error kind a
 * malformed body raises. Encode and Decode wrap one value in the single-field record One, so the
 * hex in a test is that of the value alone; DecodeFailure runs a read that must throw and hands
 * back the kind. Behaviour that spans fields, such as where the next one starts, goes through the
 * small records declared first. The tests share no state, so each can run alone.
 */
#include "net/protocol/serializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_vector3.h"
#include "foundation/custom_level/date_time.h"
#include "net/protocol/packet_type.h"
#include "tests/net/hex_bytes.h"

namespace {

using Kind = SerializerError::Kind;

struct IdNameIds {
    std::int32_t Id = 0;
    std::optional<std::string> Name;
    std::optional<std::vector<std::int32_t>> Ids;
    // The expected bytes in the tests hold Id, then Name, then Ids, so reordering these fields
    // needs new hex.
    FLING_FIELDS(IdNameIds, Id, Name, Ids)
};

// A record adds no header or length of its own, as the test of Empty shows, so the bytes of One<T>
// are exactly those of Value.
template <class T>
struct One {
    T Value{};
    FLING_FIELDS(One, Value)
};

struct Empty {
    FLING_FIELDS(Empty)
};

// A Node can hold another Node or itself, which lets the nesting test go past the depth cap with
// input bytes and with a live object.
struct Node {
    std::shared_ptr<Node> Next;
    FLING_FIELDS(Node, Next)
};

// Flag sits behind the list to show that the reader stands on the right byte once it is done with
// Items.
struct ItemsThenFlag {
    std::optional<std::vector<std::shared_ptr<CustomVector3>>> Items;
    bool Flag = false;
    FLING_FIELDS(ItemsThenFlag, Items, Flag)
};

template <class T>
std::string Encode(const T& value) {
    return ToHex(Serializer::Serialize(One<T>{value}));
}

template <class T>
T Decode(std::string_view hex) {
    return Serializer::Deserialize<One<T>>(Hex(hex)).Value;
}

// T is the whole record here, unlike in Decode, so a single field has to be spelled One<...>. Only
// SerializerError is caught; another exception type escapes and fails the test.
template <class T>
SerializerError::Kind DecodeFailure(std::string_view hex, std::string* message = nullptr) {
    try {
        (void)Serializer::Deserialize<T>(Hex(hex));
    } catch (const SerializerError& error) {
        if (message != nullptr) {
            *message = error.what();
        }
        return error.ErrorKind();
    }
    ADD_FAILURE() << "decoding " << hex << " did not fail";
    // Reached only after the failure is recorded, so the test fails even where the caller expects
    // Format.
    return Kind::Format;
}

TEST(Serializer, RecordFieldsFollowDeclarationOrder) {
    // 150 zigzags to 300, written AC 02. Name is presence 01, length 03 and its text. Ids is
    // presence 01, count 3 as 06, then 1, -1 and 300 as 02, 01 and D8 04.
    const IdNameIds record{150, "abc", std::vector<std::int32_t>{1, -1, 300}};
    EXPECT_EQ(ToHex(Serializer::Serialize(record)), "AC 02 01 03 61 62 63 01 06 02 01 D8 04");

    // The absent Name is a lone 00, while the empty Ids is present with count 0, 01 00.
    const IdNameIds sparse{150, std::nullopt, std::vector<std::int32_t>{}};
    EXPECT_EQ(ToHex(Serializer::Serialize(sparse)), "AC 02 00 01 00");

    const auto decoded = Serializer::Deserialize<IdNameIds>(Hex("AC 02 01 03 61 62 63 01 06 02 01 D8 04"));
    EXPECT_EQ(decoded.Id, 150);
    EXPECT_EQ(decoded.Name, "abc");
    EXPECT_EQ(decoded.Ids, (std::vector<std::int32_t>{1, -1, 300}));
}

TEST(Serializer, ClassFieldHasPresenceByteAndDateTimeIsAULong) {
    EXPECT_EQ(Encode(std::make_shared<CustomVector3>(1.0f, -2.5f, 0.0f)), "01 00 00 80 3F 00 00 20 C0 00 00 00 00");
    EXPECT_EQ(Encode(std::shared_ptr<CustomVector3>()), "00");

    const std::int64_t newYear2020 = 637'134'336'000'000'000;
    EXPECT_EQ(Encode(DateTime(newYear2020, DateTimeKind::Unspecified)), "80 80 F0 DB D8 C9 E3 EB 08");
    // The kind travels in the top two bits above the ticks. Local sets bit 63, which the nine
    // 7-bit groups cannot reach, so 08 gains its continuation bit (88) and a tenth byte 01
    // follows.
    EXPECT_EQ(Encode(DateTime(newYear2020, DateTimeKind::Local)), "80 80 F0 DB D8 C9 E3 EB 88 01");
    const auto local = Decode<DateTime>("80 80 F0 DB D8 C9 E3 EB 88 01");
    EXPECT_EQ(local.Ticks(), newYear2020);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
}

TEST(Serializer, IntegersUseZigZagVarints) {
    struct Case {
        std::int32_t value;
        const char* bytes;
    };
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negatives stay short. 63 and -64 become 126
    // and 127, the last values that fit one byte; 64 becomes 128 and needs two.
    for (const Case& c : {Case{0, "00"}, Case{-1, "01"}, Case{1, "02"}, Case{63, "7E"}, Case{-64, "7F"},
                          Case{64, "80 01"}, Case{std::numeric_limits<std::int32_t>::max(), "FE FF FF FF 0F"},
                          Case{std::numeric_limits<std::int32_t>::min(), "FF FF FF FF 0F"}}) {
        EXPECT_EQ(Encode(c.value), c.bytes) << c.value;
        EXPECT_EQ(Decode<std::int32_t>(c.bytes), c.value) << c.bytes;
    }
    EXPECT_EQ(Encode(std::int16_t{-32768}), "FF FF 03");
    // Unsigned values skip the zigzag step: 65535 goes out as it is and so shares its bytes with
    // the short -32768.
    EXPECT_EQ(Encode(std::uint16_t{65535}), "FF FF 03");
    EXPECT_EQ(Encode(std::int64_t{-1}), "01");
    EXPECT_EQ(Encode(std::numeric_limits<std::uint64_t>::max()), "FF FF FF FF FF FF FF FF FF 01");
    EXPECT_EQ(Encode(std::numeric_limits<std::int64_t>::min()), "FF FF FF FF FF FF FF FF FF 01");
    EXPECT_EQ(Decode<std::int64_t>("FF FF FF FF FF FF FF FF FF 01"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Encode(std::uint32_t{300}), "AC 02");
    EXPECT_EQ(Encode(LevelsSortType::Rate), "02");
}

TEST(Serializer, VarintReadersKeepLowBitsAndRefuseOverlongForms) {
    // A short may arrive in five bytes; the groups above 16 bits are dropped.
    EXPECT_EQ(Decode<std::int16_t>("FF FF FF FF 0F"), -32768);
    // The groups give 2^28 + 1, and the low 16 bits of that are 1.
    EXPECT_EQ(Decode<std::uint16_t>("81 80 80 80 01"), 1);

    std::string message;
    // The fifth byte still has its continuation bit set, which no 32-bit value needs. For the long
    // below, the limit is ten bytes. Each reader has its own message text, and the tests compare
    // it exactly.
    EXPECT_EQ(DecodeFailure<One<std::int32_t>>("FF FF FF FF FF 00", &message), Kind::Format);
    EXPECT_EQ(message, "Invalid integer value in the input stream.");
    EXPECT_EQ(DecodeFailure<One<std::uint16_t>>("FF FF FF FF FF 00", &message), Kind::Format);
    EXPECT_EQ(message, "Invalid integer short value in the input stream.");
    EXPECT_EQ(DecodeFailure<One<std::int64_t>>("FF FF FF FF FF FF FF FF FF FF 00", &message), Kind::Format);
    EXPECT_EQ(message, "Invalid integer long in the input stream.");
}

TEST(Serializer, PresenceAndBoolTakeAnyNonzeroByteAsSet) {
    EXPECT_TRUE(Decode<bool>("02"));
    EXPECT_EQ(Decode<std::optional<std::string>>("02 01 61"), "a");
    EXPECT_EQ(Decode<std::shared_ptr<CustomVector3>>("07 00 00 80 3F 00 00 00 00 00 00 00 00")->X, 1.0f);
}

TEST(Serializer, EmptyAndAbsentAreDifferentBytes) {
    EXPECT_EQ(Encode(std::optional<std::string>("")), "01 00");
    EXPECT_EQ(Encode(std::optional<std::string>()), "00");
    EXPECT_EQ(Encode(std::optional<std::vector<std::int32_t>>(std::in_place)), "01 00");
    EXPECT_EQ(Encode(std::optional<std::vector<std::int32_t>>()), "00");
    EXPECT_EQ(Decode<std::optional<std::string>>("01 00"), "");
    EXPECT_EQ(Decode<std::optional<std::string>>("00"), std::nullopt);
    // A plain std::string cannot hold absence: it is written present and reads absent as empty.
    EXPECT_EQ(Encode(std::string()), "01 00");
    EXPECT_EQ(Decode<std::string>("00"), "");
}

// List counts are zigzagged but text lengths are not: 64 elements give 80 01, whereas a text of 3
// bytes has the plain length 03.
TEST(Serializer, CountsAreZigZagInts) {
    EXPECT_EQ(Encode(std::vector<std::uint8_t>(64, 0)).substr(0, 8), "01 80 01");
    EXPECT_EQ(Encode(std::vector<std::uint8_t>{0x89, 0x50, 0x4E}), "01 06 89 50 4E");
}

TEST(Serializer, RecordWithoutFieldsIsAnEmptyBody) {
    EXPECT_TRUE(Serializer::Serialize(Empty{}).empty());
    (void)Serializer::Deserialize<Empty>({});
}

TEST(Serializer, TrailingBytesAreIgnoredAndShortBodiesFail) {
    // Id is 150 and both optionals are absent after four bytes; the three FF bytes are left
    // unread.
    const auto decoded = Serializer::Deserialize<IdNameIds>(Hex("AC 02 00 00 FF FF FF"));
    EXPECT_EQ(decoded.Id, 150);
    // The three bodies end inside a text of length 3, after a varint byte that promises another,
    // and one byte short of a float.
    EXPECT_EQ(DecodeFailure<IdNameIds>("AC 02 01 03 61 62"), Kind::EndOfData);
    EXPECT_EQ(DecodeFailure<IdNameIds>("AC"), Kind::EndOfData);
    EXPECT_EQ(DecodeFailure<One<float>>("00 00 80"), Kind::EndOfData);
}

TEST(Serializer, NegativeCountEmptiesAGeneralListButFailsATypedOne) {
    // A list of a class keeps the lenient reading: an empty list, and the next field is read.
    const auto decoded = Serializer::Deserialize<ItemsThenFlag>(Hex("01 01 01"));
    ASSERT_TRUE(decoded.Items.has_value());
    EXPECT_TRUE(decoded.Items->empty());
    EXPECT_TRUE(decoded.Flag);
    EXPECT_EQ(DecodeFailure<One<std::vector<std::int32_t>>>("01 01"), Kind::InvalidArgument);
}

TEST(Serializer, CountsAndLengthsBeyondTheBodyFailBeforeAllocating) {
    // Each body claims far more elements or bytes than it holds.
    EXPECT_EQ(DecodeFailure<One<std::vector<std::uint8_t>>>("01 FE FF FF FF 0F"), Kind::EndOfData);
    // FE FF FF FF 0F is the count 2147483647, with only two bytes left behind it.
    EXPECT_EQ(DecodeFailure<One<std::vector<std::int32_t>>>("01 FE FF FF FF 0F 00 00"), Kind::EndOfData);
    EXPECT_EQ(DecodeFailure<One<std::vector<float>>>("01 A0 1F 00 00 00 00"), Kind::EndOfData);  // 2000 floats
    EXPECT_EQ(DecodeFailure<One<std::string>>("01 FE FF FF FF 07 61"), Kind::EndOfData);
    // The extra parentheses keep the comma inside the map type from splitting the macro's
    // arguments.
    EXPECT_EQ((DecodeFailure<One<std::map<std::int32_t, std::shared_ptr<CustomVector3>>>>("01 08 02 00")),
              Kind::EndOfData);  // 4 entries of at least 2 bytes
}

TEST(Serializer, TextLengthPrefixIsBounded) {
    // A length may take five bytes at most, and here the fifth still asks for a sixth. The next
    // body ends in time, but its value no longer fits a signed 32-bit length, hence the different
    // kind.
    EXPECT_EQ(DecodeFailure<One<std::string>>("01 80 80 80 80 80 01"), Kind::Format);
    EXPECT_EQ(DecodeFailure<One<std::string>>("01 80 80 80 80 08"), Kind::InvalidArgument);  // 2^31
}

TEST(Serializer, TextIsStrictUtf8OnWriteAndLenientOnRead) {
    EXPECT_EQ(Encode(std::string("\xC3\xA9")), "01 02 C3 A9");
    // In order: a byte that never occurs in UTF-8, a surrogate, a lead byte with nothing after it,
    // and an overlong slash.
    for (const char* malformed : {"\xFF", "\xED\xA0\x80" /* a surrogate */, "\xC3", "a\xC0\xAF"}) {
        EXPECT_THROW((void)Encode(std::string(malformed)), SerializerError) << malformed;
    }
    // Each maximal malformed subsequence becomes one U+FFFD.
    EXPECT_EQ(Decode<std::string>("01 03 61 FF 62"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Decode<std::string>("01 03 E2 82 41"), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(Decode<std::string>("01 02 F0 80"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Decode<std::string>("01 04 F0 9F 98 80"), "\xF0\x9F\x98\x80");
}

TEST(Serializer, CharIsOneUtf16CodeUnit) {
    EXPECT_EQ(Encode(u'A'), "41");
    EXPECT_EQ(Encode(u'\u00E9'), "C3 A9");
    EXPECT_EQ(Encode(u'\u20AC'), "E2 82 AC");
    EXPECT_EQ(Decode<char16_t>("E2 82 AC"), u'\u20AC');
    EXPECT_EQ(Decode<char16_t>("FF"), u'\uFFFD');
    EXPECT_THROW((void)Encode(char16_t{0xD800}), SerializerError);
    // This is well-formed UTF-8, but its code point lies above U+FFFF and would need two code
    // units, so it fails instead of being replaced.
    EXPECT_EQ(DecodeFailure<One<char16_t>>("F0 9F 98 80"), Kind::Format);
}

TEST(Serializer, DecimalIsFourWordsWithCheckedFlags) {
    // The words go out little-endian, low word first: 1250 is 0x4E2, hence E2 04 00 00. The last
    // word holds the scale in bits 16 to 23 and the sign in bit 31.
    const Decimal value{1250, 0, 0, 2u << 16 | 0x8000'0000u};  // -12.50
    EXPECT_EQ(Encode(value), "E2 04 00 00 00 00 00 00 00 00 00 00 00 00 02 80");
    EXPECT_EQ(Decode<Decimal>("E2 04 00 00 00 00 00 00 00 00 00 00 00 00 02 80"), value);
    EXPECT_EQ(ToString(value), "-12.50");
    // Scale 0x1D is 29, one above the largest a decimal allows. The next body sets bit 0 of the
    // flags, which belongs to neither scale nor sign.
    EXPECT_EQ(DecodeFailure<One<Decimal>>("00 00 00 00 00 00 00 00 00 00 00 00 00 00 1D 00"), Kind::Format);
    EXPECT_EQ(DecodeFailure<One<Decimal>>("00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"), Kind::Format);
}

TEST(Serializer, NestingIsCappedOnBothSides) {
    std::string deep;
    // Each 01 opens one more Node, so the chain goes one level past MaxDepth before the closing 00
    // ends it.
    for (int i = 0; i < Serializer::MaxDepth + 1; ++i) {
        deep += "01 ";
    }
    deep += "00";
    EXPECT_EQ(DecodeFailure<Node>(deep), Kind::Format);

    auto cycle = std::make_shared<Node>();
    cycle->Next = cycle;
    EXPECT_THROW((void)Serializer::Serialize(*cycle), SerializerError);
    // The node owns itself through Next; without this reset its count never reaches zero and it
    // leaks.
    cycle->Next.reset();
}

TEST(Serializer, ReadingReplacesConstructorDefaults) {
    // Every field is assigned: an absent class field reads as absent, not as its default.
    CustomLevel empty;
    const auto decoded = Serializer::Deserialize<CustomLevel>(Serializer::Serialize(empty));
    EXPECT_EQ(decoded.ZorblingZonePosition, nullptr);
    EXPECT_FALSE(decoded.LevelItemsInfo.has_value());
    EXPECT_FALSE(decoded.Image.has_value());
}

}  // namespace
