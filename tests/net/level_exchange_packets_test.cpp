#include "net/protocol/level_exchange_packets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/serializer.h"
#include "net/protocol/utilites.h"
#include "tests/net/hex_bytes.h"
#include "tests/net/sample_levels.h"

namespace {

// Encodes, decodes into a new packet, encodes again: a field the decoder
// missed or misread shows as a byte difference.
template <class T>
void ExpectRoundTrip(const T& packet) {
    const auto bytes = Serializer::Serialize(packet);
    const T decoded = Serializer::Deserialize<T>(bytes);
    // The record's name is printed on failure, since the same helper serves all packet types and
    // the line number alone would not tell them apart.
    EXPECT_EQ(ToHex(Serializer::Serialize(decoded)), ToHex(bytes)) << engine::RecordName<T>();
    // A field the encoder leaves out is missing from both byte strings, which would then still
    // match. Comparing the contents as JSON catches that.
    EXPECT_EQ(Utilites::ToJson(decoded), Utilites::ToJson(packet));
}

// The fields get values other than zero, so a field that is lost on the way shows up. The id is
// also part of the name, which keeps two samples apart.
std::shared_ptr<LevelInfo> SampleInfo(std::int32_t id) {
    auto info = std::make_shared<LevelInfo>("Hill " + std::to_string(id), "Ana");
    info->Id = id;
    info->Rate = 3.5f;
    info->RateTimes = 2;
    info->PlayedTimes = 40;
    return info;
}

TEST(LevelExchangePackets, EveryPacketRoundTrips) {
    // The packets have different types, so each case is wrapped in a function to fit into one
    // list.
    const std::vector<std::function<void()>> cases = {
        [] { ExpectRoundTrip(SaveLevelClient("Ana", MakeSampleLevel("Hill", 4, 100))); },
        [] { ExpectRoundTrip(SaveLevelClient("Ana", nullptr)); },
        [] {
            SaveLevelServer packet;
            packet.IsSuccess = true;
            packet.Id = 77;
            packet.LevelName = "Hill";
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(RemoveLevelClient(77, "Ana")); },
        [] {
            RemoveLevelServer packet;
            packet.IsSuccess = true;
            // A negative id makes sure that the sign survives.
            packet.Id = -5;
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(GetLevelInfosClient(LevelsSortType::PlayedTimes, 8, 3)); },
        [] { ExpectRoundTrip(GetLevelInfosClient(std::vector<std::int32_t>{9, 4})); },
        [] {
            GetLevelInfosServer packet;
            packet.IsSuccess = true;
            // The null between two entries checks that an absent element does not shift the one
            // after it.
            packet.LevelInfos = std::vector<std::shared_ptr<LevelInfo>>{SampleInfo(1), nullptr, SampleInfo(2)};
            packet.IsNextPageEmpty = true;
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(GetLevelsClient(std::vector<std::int32_t>{1, 2, 2})); },
        [] {
            GetLevelsServer packet;
            packet.IsSuccess = true;
            // The dictionary is optional, so it has to be created before entries can be put into
            // it. They cover a filled level, a default one and a null.
            packet.Levels.emplace();
            packet.Levels->emplace(1, MakeSampleLevel("One"));
            packet.Levels->emplace(2, std::make_shared<CustomLevel>());
            packet.Levels->emplace(3, nullptr);
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(PlayLevelClient(123456)); },
        [] {
            PlayLevelServer packet;
            packet.IsSuccess = true;
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(RateLevelClient(12, 3, 5)); },
        [] {
            RateLevelServer packet;
            packet.IsSuccess = true;
            packet.Id = 12;
            packet.Rate = 5;
            packet.TotalRate = 4.25f;
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(CheckLevelsClient(std::vector<std::int32_t>{7, 8})); },
        [] {
            CheckLevelsServer packet;
            // The success flag stays at its default here; the last case leaves the whole packet
            // so.
            packet.DeletedIds = std::vector<std::int32_t>{8};
            ExpectRoundTrip(packet);
        },
        [] { ExpectRoundTrip(CheckLevelsServer()); },
    };
    for (const auto& roundTrip : cases) {
        roundTrip();
    }
}

// The round trip would not notice two fields that are swapped both in writing and in reading, as
// long as the swap undoes itself. So single fields are compared with the known values of the
// sample.
TEST(LevelExchangePackets, LevelSurvivesTheWireWhole) {
    const auto level = MakeSampleLevel("Hill", 3, 40);
    const auto decoded = Serializer::Deserialize<SaveLevelClient>(Serializer::Serialize(SaveLevelClient("Ana", level)));
    // The level travels as a pointer that may be null, so it is checked before anything is read
    // through it.
    ASSERT_NE(decoded.Level, nullptr);
    EXPECT_EQ(decoded.PlayerName, "Ana");
    EXPECT_EQ(decoded.Level->Name, "Hill");
    EXPECT_EQ(decoded.Level->Image, level->Image);
    EXPECT_EQ(decoded.Level->Time, level->Time);
    // Floats are compared exactly, because their bits should cross the wire unchanged.
    EXPECT_EQ(decoded.Level->ZorblingZonePosition->Z, 0.1f);
    // Guards the access to the third item below.
    ASSERT_EQ(decoded.Level->LevelItemsInfo->size(), 3u);
    const LevelItemInfo& item = *(*decoded.Level->LevelItemsInfo)[2];
    EXPECT_EQ(item.Name, "Ramp");
    EXPECT_EQ(item.Position->X, 3.0f);
    EXPECT_EQ(item.Rotation->Z, 30.0f);
    EXPECT_EQ(item.Speed, 1);
    EXPECT_TRUE(decoded.Level->IsValid);
    EXPECT_EQ(decoded.Level->CameraPosition->Z, -100.0f);
    EXPECT_EQ(decoded.Level->CameraOrtho, 9.5f);
}

TEST(LevelExchangePackets, ListingByIdsKeepsFirstOccurrences) {
    const GetLevelInfosClient byIds(std::vector<std::int32_t>{5, 3, 5, 9});
    // The second 5 is dropped and the order of the rest is kept. Sorting and paging have no part
    // in a listing by ids and stay at Date, 0 and 0.
    EXPECT_EQ(byIds.Ids, (std::vector<std::int32_t>{5, 3, 9}));
    EXPECT_EQ(byIds.SortType, LevelsSortType::Date);
    EXPECT_EQ(byIds.Count, 0);
    EXPECT_EQ(byIds.Page, 0);

    const GetLevelInfosClient page(LevelsSortType::Rate, 8, 2);
    // Absent is not the same as an empty list: the ids are left out altogether when a page is
    // asked for.
    EXPECT_FALSE(page.Ids.has_value());
    EXPECT_EQ(ToHex(Serializer::Serialize(page)), "02 08 02 00");  // absent Ids: one presence byte

    // These two requests take their ids as given: repeated ones stay, and the order is not
    // changed. Only the listing request above removes repeats.
    EXPECT_EQ(GetLevelsClient(std::vector<std::int32_t>{4, 4}).Ids, (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(CheckLevelsClient(std::vector<std::int32_t>{2, 1}).Ids, (std::vector<std::int32_t>{2, 1}));
}

}  // namespace
