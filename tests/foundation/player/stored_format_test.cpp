/*
 * Loads saved binary streams from disk into the game's player and run records, checks the decoded
 * fields against known values, then writes the records out again. Fixture supplies the raw bytes,
 * and Schema reduces a stream to a list of strings. The written stream is therefore judged by the
 * names, kinds and order of its root members, not byte by byte. Decoded values are checked on the
 * way in, the layout on the way out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/serializer.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/player/player_data.h"

namespace {

// The reference program's streams (tests/nrbf_reference/fixtures), read and written
// with the game's own records rather than look-alikes: renaming a stored member,
// reordering members, changing a member's kind or storing an array as a list fails.
constexpr std::string_view ReferenceLibrary = "NrbfReference, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// EXPECT_TRUE records a failure without leaving the function, so a file that cannot be opened
// yields an empty vector and the caller carries on with it.
std::vector<std::uint8_t> Fixture(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(FLING_SOURCE_DIR) / "tests/nrbf_reference/fixtures" / (name + ".bin");
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The root record's class, and each member's name and declared kind, in stream order.
std::vector<std::string> Schema(const std::vector<std::uint8_t>& bytes) {
    const engine::nrbf::Document doc = engine::nrbf::Document::Parse(bytes);
    const engine::nrbf::ClassInfo& root = doc.Class(doc.Object(doc.Root()));
    std::vector<std::string> out{root.Name};
    for (size_t i = 0; i < root.MemberNames.size(); ++i) {
        const engine::nrbf::MemberType& type = root.MemberTypes[i];
        // Joins a member's name, both kind numbers and its class name into one string, so a change
        // in any of them, or in member order, makes two schemas differ.
        out.push_back(root.MemberNames[i] + ": " + std::to_string(static_cast<int>(type.Binary)) + "/" +
                      std::to_string(static_cast<int>(type.Primitive)) + "/" + type.ClassName);
    }
    return out;
}

TEST(StoredFormat, PlayerRecordsReadAndWriteAsTheReferenceDoes) {
    const auto bytes = Fixture("player_data");
    const PlayerData data = engine::nrbf::Read<PlayerData>(bytes);
    EXPECT_EQ(data.PlayedTime(), 86400);
    EXPECT_EQ(data.Coins(), 1234567);
    EXPECT_EQ(data.GoalIndex(), 17);
    EXPECT_FLOAT_EQ(data.GoalValue(), 0.75f);
    EXPECT_EQ(data.GetFavoriteOnlineLevelsIds(), (std::vector<std::int32_t>{5, 9, 1000000}));
    EXPECT_TRUE(data.GetMyOnlineLevelsIds().empty());
    EXPECT_EQ(data.GetOnlineLevelRate(9), 1);
    EXPECT_EQ(data.GetOnlineLevelRate(12), 5);
    EXPECT_EQ(data.BuyItems(), (std::vector<std::string>{"Skate", "Сани", "Rocket"}));
    EXPECT_EQ(data.LevelRecords(), (std::map<std::string, std::int32_t>{{"Ramp", -3}, {"Stairs", 1200}}));
    // Schema looks at the root class alone; what the lists and the map hold is covered by the
    // value checks above.
    EXPECT_EQ(Schema(engine::nrbf::Write(data, ReferenceLibrary)), Schema(bytes));

    // The older version's stream: no online lists yet, and a member since dropped.
    const PlayerData old = engine::nrbf::Read<PlayerData>(Fixture("player_data_old"));
    EXPECT_EQ(old.Coins(), 250);
    EXPECT_FALSE(old.HasOnlineCollections());
    EXPECT_EQ(old.BuyItems(), std::vector<std::string>{"Skate"});
}

TEST(StoredFormat, RunRecordsReadAndWriteAsTheReferenceDoes) {
    // The optional fields keep "nothing stored" apart from an empty value: the on-foot run expects
    // no vehicle and no spawned table, but an empty list of props.
    struct Case {
        const char* fixture;
        const char* doll;
        const char* level;
        std::int32_t pose;
        std::optional<std::string> vehicle;
        std::vector<std::string> props;
        std::int32_t score;
        std::optional<std::vector<std::vector<std::int32_t>>> spawned;
    };
    // The first row has a repeated prop, two empty names between, and an empty inner array, so
    // dropping blanks, merging duplicates or flattening rows would fail.
    const Case cases[] = {
        {"flingout_data", "", "CustomMy Level", 2, "Bike", {"Cone", "", "", "Cone"}, 98765,
         std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {}, {7}}},
        {"flingout_data_on_foot", "Punk", "Stairs", 0, std::nullopt, {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto bytes = Fixture(c.fixture);
        const FlingoutData run = engine::nrbf::Read<FlingoutData>(bytes);
        EXPECT_EQ(run.DollName(), c.doll);
        EXPECT_EQ(run.LevelName(), c.level);
        EXPECT_EQ(run.PoseIndex(), c.pose);
        EXPECT_EQ(run.VehicleName(), c.vehicle);
        EXPECT_EQ(run.PropNames(), c.props);
        EXPECT_EQ(run.Score(), c.score);
        EXPECT_EQ(run.SpawnedIds(), c.spawned);
        EXPECT_EQ(Schema(engine::nrbf::Write(run, ReferenceLibrary)), Schema(bytes));
    }
}

}  // namespace
