/*
 * Checks that run records survive being written to a binary stream and read back equal, that their
 * time stamps are plausible, and that a new backup keeps its constructor values and has empty
 * collections.
 */
#include "foundation/flingout/flingout_data.h"

#include <gtest/gtest.h>

#include "engine/nrbf/serializer.h"
#include "foundation/flingout/backup.h"
#include "foundation/game_data/game_library.h"

namespace {

// Absent ids must come back absent and not as an empty list. The empty string between two names
// must keep its place too.
TEST(FlingoutData, StreamRoundTripKeepsAbsentSpawnedIds) {
    FlingoutData run("Zombie", "Saws", 2, std::nullopt, {"Brick Wall", "", "Saw"}, 1234);
    EXPECT_FALSE(run.SpawnedIds().has_value());
    const auto bytes = engine::nrbf::Write(run, GameLibrary);
    const FlingoutData back = engine::nrbf::Read<FlingoutData>(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(back, run);
    EXPECT_FALSE(back.SpawnedIds().has_value());
    EXPECT_EQ(back.Time().Kind, engine::nrbf::DateTimeKind::Local);
}

TEST(FlingoutData, SpawnedIdsRoundTrip) {
    FlingoutData run("", "CustomMine", 0, std::string("Jeep"), {}, 0);
    // Covers an empty inner list and a negative id.
    run.SetSpawnedIds(std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {}, {-7}});
    const auto bytes = engine::nrbf::Write(run, GameLibrary);
    const FlingoutData back = engine::nrbf::Read<FlingoutData>(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(back, run);
}

// Ticks are 100 ns long, hence the factor of 10000000 per second. Two records built in a row may
// share a tick, so equality is allowed.
TEST(FlingoutData, TimesDoNotGoBackwards) {
    FlingoutData first("a", "b", 0, std::nullopt, {}, 0);
    FlingoutData second("a", "b", 0, std::nullopt, {}, 0);
    EXPECT_LE(first.Time().Ticks, second.Time().Ticks);
    // 2000-01-01 is 730119 days after 0001-01-01; today is later than that.
    EXPECT_GT(first.Time().Ticks, 730119LL * 86400 * 10000000);
    EXPECT_LT(first.Time().Ticks, engine::nrbf::DateTime::MaxTicks);
}

TEST(Backup, StartsWithEmptyCollections) {
    Backup backup(10, 2, 1.5f, 60);
    EXPECT_EQ(backup.Coins, 10);
    EXPECT_EQ(backup.GoalIndex, 2);
    EXPECT_EQ(backup.GoalValue, 1.5f);
    EXPECT_EQ(backup.PlayedTime, 60);
    EXPECT_TRUE(backup.ItemBuyStatus.empty());
    EXPECT_TRUE(backup.Customlevels.empty());
    EXPECT_TRUE(backup.Replays.empty());
    EXPECT_TRUE(backup.Statistics.empty());
}

}  // namespace
