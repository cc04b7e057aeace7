// Frames of whole packets, frame header counts and the log text form.

#include "net/protocol/packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet_class.h"
#include "net/protocol/utilites.h"
#include "tests/net/hex_bytes.h"

namespace {

// Has an empty body, so its frame is nothing but the header.
class NoFieldsPacket final : public PacketClass<NoFieldsPacket, ClientPacket> {
public:
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::Test};
    FLING_FIELDS(NoFieldsPacket)
};

// Its type number needs two bytes, and Data lets a test choose the body size.
class BytesPacket final : public PacketClass<BytesPacket, ClientPacket> {
public:
    static constexpr BasePacketTypeAttribute TypeAttribute{1000};
    std::vector<std::uint8_t> Data;
    FLING_FIELDS(BytesPacket, Data)
};

// Compiles without a TypeAttribute; the lack of one shows up when the packet is framed.
class UntypedPacket final : public PacketClass<UntypedPacket, ClientPacket> {
public:
    std::string Text;
    FLING_FIELDS(UntypedPacket, Text)
};

std::string Frame(const Packet& packet, std::uint8_t id) {
    return ToHex(Packet::Serialize(&packet, id));
}

// The length counts the body alone, not the id or the type. PlayLevelClient(5) has the one-byte
// body 0A, zigzag for 5, so its frame starts with 01 although four bytes are sent.
TEST(PacketFrame, IsLengthIdTypeBody) {
    EXPECT_EQ(Frame(PlayLevelClient(5), 1), "01 01 04 0A");
    EXPECT_EQ(Frame(RateLevelClient(12, 0, 4), 3), "03 03 05 18 00 04");
    EXPECT_EQ(Frame(NoFieldsPacket(), 7), "00 07 64");  // type Test (100) takes one byte
    BytesPacket wide;
    EXPECT_EQ(Frame(wide, 0), "02 00 E8 07 01 00");  // type 1000 takes two
}

TEST(PacketFrame, BodyLengthIsAnUnsignedVarint) {
    struct Case {
        std::size_t dataSize;  // the body is 01, the count, then the data
        const char* lengthBytes;
    };
    // The sizes sit on both sides of a varint step. With 124 data bytes the count, zigzag 248,
    // takes two bytes, so the body is 1 + 2 + 124 = 127, or 7F. One more byte makes 128, or 80 01.
    // With 16380 the count takes three bytes and the body is 16384, the first length that needs
    // three.
    for (const Case& c : {Case{124, "7F"}, Case{125, "80 01"}, Case{16380, "80 80 01"}}) {
        BytesPacket packet;
        packet.Data.resize(c.dataSize);
        const std::string frame = Frame(packet, 9);
        EXPECT_EQ(frame.substr(0, std::string(c.lengthBytes).size()), c.lengthBytes) << c.dataSize;
    }
}

TEST(PacketFrame, RefusesNoPacketUntypedClassesAndOversizedBodies) {
    try {
        (void)Packet::Serialize(nullptr, 1);
        // Reached when nothing was thrown; without it the test would pass silently. The try blocks
        // are used in place of EXPECT_THROW so that the message can be compared too.
        ADD_FAILURE() << "no packet was framed";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "packet can't be null");
    }
    try {
        (void)Frame(UntypedPacket(), 1);
        ADD_FAILURE() << "an untyped packet was framed";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Packet UntypedPacket has no BasePacketTypeAttribute");
    }
    BytesPacket huge;
    // The data alone fills the limit, so the presence byte and the count push the body over it.
    huge.Data.resize(Utilites::MaxBodyLength);
    EXPECT_THROW((void)Frame(huge, 1), std::length_error);
}

TEST(HeaderCounts, AreUnsignedLeb128) {
    struct Case {
        std::int32_t value;
        const char* bytes;
    };
    // Header numbers are not zigzag, unlike the signed integers in a body: 127 stays 7F. 300 is 2
    // * 128 + 44, so it gives 44 with the continuation bit, AC, and then 02. A negative value is
    // written as its unsigned 32-bit pattern, which takes five bytes.
    for (const Case& c : {Case{0, "00"}, Case{127, "7F"}, Case{128, "80 01"}, Case{300, "AC 02"},
                          Case{16384, "80 80 01"}, Case{-1, "FF FF FF FF 0F"}}) {
        EXPECT_EQ(ToHex(Utilites::GetDynamicBytes(c.value)), c.bytes);
        std::uint8_t count = 0;
        const auto bytes = Hex(c.bytes);
        EXPECT_EQ(Utilites::GetDynamicInt(bytes, 0, count), c.value);
        EXPECT_EQ(count, bytes.size());
    }
}

TEST(HeaderCounts, ReaderStopsAfterFiveBytesAndChecksTheEnd) {
    const auto bytes = Hex("FF FF FF FF FF 01");
    std::uint8_t count = 0;
    // The fifth byte still has its continuation bit set, yet reading ends there; bits above the
    // 32nd are dropped and the sixth byte is left unread.
    EXPECT_EQ(Utilites::GetDynamicInt(bytes, 0, count), -1);
    EXPECT_EQ(count, 5);
    // The first input ends while a continuation bit promises more; the second starts reading right
    // at the end.
    EXPECT_THROW((void)Utilites::GetDynamicInt(Hex("80 80"), 0, count), std::out_of_range);
    EXPECT_THROW((void)Utilites::GetDynamicInt(Hex("01"), 1, count), std::out_of_range);
}

TEST(PacketText, NamesFieldsAndShortensLongContainers) {
    EXPECT_EQ(Utilites::ToJson(GetLevelInfosClient(LevelsSortType::Date, 8, 0)),
              "GetLevelInfosClient {SortType:Date,Count:8,Page:0,Ids:null}");

    // Fifty elements are still written out in full; the 51st turns the list into its bare count.
    std::vector<std::int32_t> ids(50);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<std::int32_t>(i);
    }
    const std::string fifty = Utilites::ToJson(CheckLevelsClient(ids));
    EXPECT_NE(fifty.find("[0,1,2,"), std::string::npos);
    EXPECT_NE(fifty.find(",49]"), std::string::npos);
    ids.push_back(50);
    EXPECT_EQ(Utilites::ToJson(CheckLevelsClient(ids)), "CheckLevelsClient {Ids:[...51...]}");

    SaveLevelServer saved;
    saved.IsSuccess = true;
    saved.Id = 3;
    saved.LevelName = "Hill";
    EXPECT_EQ(Utilites::ToJson(saved), "SaveLevelServer {IsSuccess:True,Id:3,LevelName:\"Hill\"}");

    GetLevelsServer levels;
    // The map is optional, so it has to be created before anything can be put in it.
    levels.Levels.emplace();
    auto level = std::make_shared<CustomLevel>("Pit");
    level->LevelItemsInfo.reset();
    levels.Levels->emplace(4, level);
    EXPECT_EQ(Utilites::ToJson(levels),
              "GetLevelsServer {IsSuccess:False,Levels:[4:{Name:\"Pit\",Image:null,Time:0001-01-01 00:00:00,"
              "ZorblingZonePosition:{X:0,Y:5,Z:0.1},LevelItemsInfo:null,IsValid:False,"
              "CameraPosition:{X:-2,Y:-3,Z:-100},CameraOrtho:14}]}");
}

}  // namespace
