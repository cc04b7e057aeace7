/*
 * Compares the serialized form of sample records and packets with hex written out in full, so a
 * change to the wire format shows up as a failed comparison. Item, Level and Info build the sample
 * records, and the packets that carry a level or a level's info reuse them, so one changed record
 * field fails several entries at once. The first test walks a table of named encoders and expected
 * hex. The second sends absent, empty and filled texts through four types and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "foundation/custom_level/level_item_info.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/serializer.h"
#include "tests/net/hex_bytes.h"

namespace {

// The order and kinds of the fields are the whole wire format: these bytes pin every
// packet and record. Fields of one kind hold different values, so swapping two of
// them, dropping one or changing its kind changes the bytes.

std::shared_ptr<LevelItemInfo> Item() {
    auto item = std::make_shared<LevelItemInfo>();
    // The vector components are exact in binary, so their hex has no rounding: 1.0 is 00 00 80 3F
    // and 90.0 is 00 00 B4 42.
    item->Name = "Saw";
    item->Position = std::make_shared<CustomVector3>(1.0f, 2.0f, 3.0f);
    item->Rotation = std::make_shared<CustomVector3>(0.0f, 0.0f, 90.0f);
    item->Scale = std::make_shared<CustomVector3>(0.5f, 0.25f, 4.0f);
    // Negative on purpose of the format: zigzag turns -2 into 03, while a plain varint would not
    // give a single byte.
    item->Speed = -2;
    item->IsKinematic = true;
    return item;
}

// Only some fields are set here; the others keep what the constructor gave them and are part of
// the expected bytes too. Those are the vector (0, 5, 0.1) after the time, and the vector (-2, -3,
// -100) and the float 14 at the end. Changing these constructor defaults therefore breaks each
// golden that holds a level.
std::shared_ptr<CustomLevel> Level() {
    auto level = std::make_shared<CustomLevel>("Hill");
    level->Image = std::vector<std::uint8_t>{0x89, 0x50};
    level->Time = DateTime(637'134'336'000'000'000, DateTimeKind::Local);
    level->LevelItemsInfo->push_back(Item());
    level->IsValid = true;
    return level;
}

std::shared_ptr<LevelInfo> Info() {
    auto info = std::make_shared<LevelInfo>("Hill", "Ana");
    // The integers differ so that a swap shows: 7, 2 and 40 become 0E, 04 and 50.
    info->Id = 7;
    // Utc sets bit 62, which still fits the ninth varint byte: 08 becomes 48 and no tenth byte
    // follows, unlike the Local time in Level.
    info->CreatedTime = DateTime(637'134'336'000'000'000, DateTimeKind::Utc);
    info->Rate = 3.5f;
    info->RateTimes = 2;
    info->PlayedTimes = 40;
    // Ten seconds after CreatedTime, at 100 ns a tick, so exchanging the two times changes the
    // bytes.
    info->LastPlayedTime = DateTime(637'134'336'100'000'000, DateTimeKind::Utc);
    return info;
}

// The encoder is stored rather than its result, so the value is built and serialized only when the
// loop reaches the entry. The hex must match ToHex exactly, with upper-case digits and single
// spaces.
struct Golden {
    const char* name;
    std::function<std::vector<std::uint8_t>()> encode;
    const char* hex;
};

// T has to be named at each call, because it cannot be deduced from a lambda passed as a
// std::function. The returned closure holds its own copy of `make`, so it can outlive this call.
template <class T>
std::function<std::vector<std::uint8_t>()> Encode(std::function<T()> make) {
    return [make] { return Serializer::Serialize(make()); };
}

TEST(WireGolden, EveryPacketAndRecordHasItsExactBytes) {
    const std::vector<Golden> goldens = {
        {"LevelItemInfo", Encode<LevelItemInfo>([] { return *Item(); }), "01 03 53 61 77 01 00 00 80 3F 00 00 00 40 00 00 40 40 01 00 00 00 00 00 "
             "00 00 00 00 00 B4 42 01 00 00 00 3F 00 00 80 3E 00 00 80 40 03 01"},
        {"CustomLevel", Encode<CustomLevel>([] { return *Level(); }), "01 04 48 69 6C 6C 01 04 89 50 80 80 F0 DB D8 C9 E3 EB 88 01 01 00 00 00 "
             "00 00 00 A0 40 CD CC CC 3D 01 02 01 01 03 53 61 77 01 00 00 80 3F 00 00 "
             "00 40 00 00 40 40 01 00 00 00 00 00 00 00 00 00 00 B4 42 01 00 00 00 3F "
             "00 00 80 3E 00 00 80 40 03 01 01 01 00 00 00 C0 00 00 40 C0 00 00 C8 C2 "
             "00 00 60 41"},
        {"LevelInfo", Encode<LevelInfo>([] { return *Info(); }), "0E 01 04 48 69 6C 6C 01 03 41 6E 61 80 80 F0 DB D8 C9 E3 EB 48 00 00 60 "
             "40 04 50 80 C2 C7 8B D9 C9 E3 EB 48"},
        {"SaveLevelClient", Encode<SaveLevelClient>([] { return SaveLevelClient("Ana", Level()); }), "01 03 41 6E 61 01 01 04 48 69 6C 6C 01 04 89 50 80 80 F0 DB D8 C9 E3 EB "
             "88 01 01 00 00 00 00 00 00 A0 40 CD CC CC 3D 01 02 01 01 03 53 61 77 01 "
             "00 00 80 3F 00 00 00 40 00 00 40 40 01 00 00 00 00 00 00 00 00 00 00 B4 "
             "42 01 00 00 00 3F 00 00 80 3E 00 00 80 40 03 01 01 01 00 00 00 C0 00 00 "
             "40 C0 00 00 C8 C2 00 00 60 41"},
        {"SaveLevelServer", Encode<SaveLevelServer>([] {
             SaveLevelServer p;
             p.IsSuccess = true;
             // 77 zigzags to 154, which takes two bytes, 9A 01.
             p.Id = 77;
             p.LevelName = "Hill";
             return p;
         }),
         "01 9A 01 01 04 48 69 6C 6C"},
        {"RemoveLevelClient", Encode<RemoveLevelClient>([] { return RemoveLevelClient(77, "Ana"); }), "9A 01 01 03 41 6E 61"},
        {"RemoveLevelServer", Encode<RemoveLevelServer>([] {
             RemoveLevelServer p;
             p.IsSuccess = true;
             // A negative id takes one byte as well: -5 becomes 09.
             p.Id = -5;
             return p;
         }),
         "01 09"},
        {"GetLevelInfosClient", Encode<GetLevelInfosClient>([] {
             // The sort type goes out as 04, while 8 and 3 appear unchanged as 08 and 03, without
             // the zigzag that would make them 10 and 06.
             GetLevelInfosClient p(LevelsSortType::PlayedTimes, 8, 3);
             // One element gives count 02, and 300 becomes D8 04.
             p.Ids = std::vector<std::int32_t>{300};
             return p;
         }),
         "04 08 03 01 02 D8 04"},
        {"GetLevelInfosServer", Encode<GetLevelInfosServer>([] {
             GetLevelInfosServer p;
             p.IsSuccess = true;
             // The count covers the null entry as well: 2 is written 04, the first element starts
             // with presence 01, and the null one is just 00. The last 00 of the body is
             // IsNextPageEmpty.
             p.LevelInfos = std::vector<std::shared_ptr<LevelInfo>>{Info(), nullptr};
             p.IsNextPageEmpty = false;
             return p;
         }),
         "01 01 04 01 0E 01 04 48 69 6C 6C 01 03 41 6E 61 80 80 F0 DB D8 C9 E3 EB "
             "48 00 00 60 40 04 50 80 C2 C7 8B D9 C9 E3 EB 48 00 00"},
        {"GetLevelsClient", Encode<GetLevelsClient>([] { return GetLevelsClient({1, -1}); }), "01 04 02 01"},
        {"GetLevelsServer", Encode<GetLevelsServer>([] {
             GetLevelsServer p;
             p.IsSuccess = true;
             p.Levels.emplace();
             // An entry is its key followed by the level with a presence byte: key 4 is 08 and
             // then 01, and key 5 with no level is 0A 00.
             p.Levels->emplace(4, Level());
             p.Levels->emplace(5, nullptr);
             return p;
         }),
         "01 01 04 08 01 01 04 48 69 6C 6C 01 04 89 50 80 80 F0 DB D8 C9 E3 EB 88 "
             "01 01 00 00 00 00 00 00 A0 40 CD CC CC 3D 01 02 01 01 03 53 61 77 01 00 "
             "00 80 3F 00 00 00 40 00 00 40 40 01 00 00 00 00 00 00 00 00 00 00 B4 42 "
             "01 00 00 00 3F 00 00 80 3E 00 00 80 40 03 01 01 01 00 00 00 C0 00 00 40 "
             "C0 00 00 C8 C2 00 00 60 41 0A 00"},
        {"PlayLevelClient", Encode<PlayLevelClient>([] { return PlayLevelClient(123456); }), "80 89 0F"},
        {"PlayLevelServer", Encode<PlayLevelServer>([] {
             PlayLevelServer p;
             p.IsSuccess = true;
             return p;
         }),
         "01"},
        {"RateLevelClient", Encode<RateLevelClient>([] { return RateLevelClient(12, 3, 5); }), "18 03 05"},
        {"RateLevelServer", Encode<RateLevelServer>([] {
             RateLevelServer p;
             p.IsSuccess = true;
             p.Id = 12;
             // A single plain byte, 05, unlike Id just before it, where 12 becomes 18. The float
             // 4.25 follows as 00 00 88 40.
             p.Rate = 5;
             p.TotalRate = 4.25f;
             return p;
         }),
         "01 18 05 00 00 88 40"},
        {"CheckLevelsClient", Encode<CheckLevelsClient>([] { return CheckLevelsClient({7, 8}); }), "01 04 0E 10"},
        {"CheckLevelsServer", Encode<CheckLevelsServer>([] {
             CheckLevelsServer p;
             p.DeletedIds = std::vector<std::int32_t>{8};
             return p;
         }),
         "01 02 10"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names each entry that differs.
    for (const Golden& g : goldens) EXPECT_EQ(ToHex(g.encode()), g.hex) << g.name;
}

// An absent text travels as one presence byte and comes back absent; an empty one
// is present with no bytes. Names the player never gave must not turn into "".
TEST(WireGolden, AbsentTextsStayAbsent) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        const char* hex;
    };
    // The hex covers LevelName and then PlayerName "Ana", which shows that the second text still
    // starts at the right byte when the first has none.
    for (const Case& c : {Case{"absent", std::nullopt, "00 01 03 41 6E 61"}, Case{"empty", "", "01 00 01 03 41 6E 61"},
                          Case{"present", "Hill", "01 04 48 69 6C 6C 01 03 41 6E 61"}}) {
        LevelInfo info(c.value, "Ana");
        info.CreatedTime = info.LastPlayedTime = DateTime();
        const auto bytes = Serializer::Serialize(info);
        // The slice skips the one byte of the Id and ends before CreatedTime. Hex text of n bytes
        // has 3n - 1 characters, so size / 3 + 1 gives n: 17 characters are 6 bytes.
        EXPECT_EQ(ToHex(std::span(bytes).subspan(1, std::string(c.hex).size() / 3 + 1)), c.hex) << c.name;
        const LevelInfo back = Serializer::Deserialize<LevelInfo>(bytes);
        // Comparing optionals keeps absent and "" apart, which comparing plain strings could not
        // do.
        EXPECT_EQ(back.LevelName, c.value) << c.name;
        EXPECT_EQ(back.PlayerName, "Ana") << c.name;

        // The same three values go through the other types with an optional text, this time by
        // round trip alone; the table above holds their exact bytes for filled texts.
        SaveLevelServer saved;
        saved.LevelName = c.value;
        EXPECT_EQ(Serializer::Deserialize<SaveLevelServer>(Serializer::Serialize(saved)).LevelName, c.value) << c.name;
        const auto removed = Serializer::Deserialize<RemoveLevelClient>(Serializer::Serialize(RemoveLevelClient(1, c.value)));
        EXPECT_EQ(removed.PlayerName, c.value) << c.name;
        auto item = std::make_shared<LevelItemInfo>();
        item->Name = c.value;
        EXPECT_EQ(Serializer::Deserialize<LevelItemInfo>(Serializer::Serialize(*item)).Name, c.value) << c.name;
    }
}

}  // namespace
