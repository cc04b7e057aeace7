// The results of a run: decided from its tally and written in one save of the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "foundation/goals/goal.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
#include "gameplay/doll/doll.h"
#include "gameplay/run/run_results.h"

namespace {

RunTally TallyOf(std::int32_t total) {
    RunTally tally;
    tally.Add(ScoreType::Regular, total);
    return tally;
}

TEST(RunResultsTest, TheWriteThatAdvancesTheGoalHoldsItsReward) {
    struct Case {
        const char* what;
        std::optional<Goal> goal;
        float progress;          // at the end of the run
        float savedBefore;       // the record's progress before the run
        std::int32_t index;      // expected GoalIndex after the write
        std::int32_t coins;      // expected coins after the write (100 before, 60 of points)
        float savedAfter;        // expected progress in the record
    };
    const Goal once(110, GoalType::Score, 2000, true);
    const Goal overRuns(120, GoalType::Flips, 10, false);
    const Case cases[] = {
        {"met within one run", once, 3389, 0, 1, 100 + 60 + 110, 0},
        {"missed within one run", once, 1999, 0, 0, 100 + 60, 0},
        {"met over runs", overRuns, 10.4f, 7, 1, 100 + 60 + 120, 0},
        {"a half rounds to even: 9.5 meets 10", overRuns, 9.5f, 7, 1, 100 + 60 + 120, 0},
        {"8.5 rounds to 8: kept for the next run", overRuns, 8.5f, 7, 0, 100 + 60, 8.5f},
        {"no goal left", std::nullopt, 50, 3, 0, 100 + 60, 0},
    };
    for (const Case& c : cases) {
        PlayerData record;
        record.SetCoins(100);
        record.SetGoalValue(c.savedBefore);
        const RunTally tally = TallyOf(2000);  // 2000 x 0.03 = 60 coins
        RunOutcome outcome;
        outcome.LevelName = "Simple Stairs";
        outcome.RunGoal = c.goal ? &*c.goal : nullptr;
        outcome.GoalProgress = c.progress;
        outcome.BestScore = 2000;
        const RunResults results = DecideResults(tally, outcome, &record);
        WriteResults(record, tally, outcome, results);
        EXPECT_EQ(record.GoalIndex(), c.index) << c.what;
        EXPECT_EQ(record.Coins(), c.coins) << c.what;
        EXPECT_FLOAT_EQ(record.GoalValue(), c.savedAfter) << c.what;
        EXPECT_EQ(results.GoalCompleted, c.index == 1) << c.what;
        EXPECT_EQ(record.GetLevelRecord("Simple Stairs"), 2000) << c.what;
        EXPECT_EQ(record.GetStatistics(StatisticsName::StartsCount), 1) << c.what;
    }
}

TEST(RunResultsTest, CoinsAndRewardSaturateAndARecordNeedsABetterScore) {
    PlayerData record;
    record.SetCoins(std::numeric_limits<std::int32_t>::max() - 5);
    record.SetAndSaveLevelRecord("Simple Stairs", 5000);
    const Goal goal(110, GoalType::Score, 10, true);
    RunOutcome outcome;
    outcome.LevelName = "Simple Stairs";
    outcome.RunGoal = &goal;
    outcome.GoalProgress = 4000;
    outcome.BestScore = 5000;  // the panel's best: the old record, not beaten
    const RunTally tally = TallyOf(4000);
    const RunResults results = DecideResults(tally, outcome, &record);
    EXPECT_FALSE(results.NewRecord) << "equal to the record is no new record";
    EXPECT_EQ(results.Coins, 120);
    EXPECT_EQ(results.GoalReward, 110);
    WriteResults(record, tally, outcome, results);
    EXPECT_EQ(record.Coins(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(record.GetLevelRecord("Simple Stairs"), 5000);
    EXPECT_FALSE(DecideResults(tally, outcome, nullptr).NewRecord) << "no record to beat before the store opens";
}

// The results are decided from the record as the run began; the record the save
// writes into may hold a better score by then (another save in between). The larger
// stays, as with the purchases.
TEST(RunResultsTest, TheSavedRecordKeepsTheLargerOfTheRunAndTheRecordRead) {
    struct Case {
        std::int32_t readRecord, best, stored;
    };
    for (const Case& c : {Case{5000, 3000, 5000}, Case{2000, 3000, 3000}, Case{0, 3000, 3000}}) {
        PlayerData before, read;
        read.SetAndSaveLevelRecord("Simple Stairs", c.readRecord);
        RunOutcome outcome;
        outcome.LevelName = "Simple Stairs";
        outcome.BestScore = c.best;
        const RunTally tally = TallyOf(c.best);
        const RunResults results = DecideResults(tally, outcome, &before);
        ASSERT_TRUE(results.NewRecord);
        WriteResults(read, tally, outcome, results);
        EXPECT_EQ(read.GetLevelRecord("Simple Stairs"), c.stored) << c.readRecord << " / " << c.best;
    }
}

// All fifteen statistics from known counters of a run on a vehicle: each part's bones
// land in its region, maxima keep the larger of the run and the record, and the air
// time is rounded to whole seconds, halves to even.
TEST(RunResultsTest, EveryStatisticSavesFromTheRunsCounters) {
    using S = StatisticsName;
    PlayerData record;
    record.SetStatistics(S::MaxFlipsCount, 9);  // a better run before
    record.SetStatistics(S::MaxSpeed, 10);
    record.SetStatistics(S::BrokenBones, 100);
    RunTally tally = TallyOf(4321);
    tally.Bones = 7;
    tally.Tears = 2;
    tally.Flips = 3;
    tally.AirTime = 2.5f;  // rounds to 2
    tally.BrokenParts = 4;
    RunOutcome outcome;
    outcome.LevelName = "Simple Stairs";
    outcome.HasDoll = outcome.HasVehicle = true;
    outcome.MaxSpeed = 77;
    outcome.BrokenBones = {{Doll::Head, 1}, {Doll::Spine2, 2}, {Doll::ArmLL, 1}, {Doll::FootR, 3}, {"tail", 5}};
    WriteResults(record, tally, outcome, DecideResults(tally, outcome, &record));
    struct Case {
        S name;
        std::int32_t value;
    };
    const Case cases[] = {
        {S::StartsCount, 1},  {S::BestScore, 4321},     {S::MaxBrokenBones, 7}, {S::BrokenBones, 107},
        {S::BrokenHead, 1},   {S::BrokenSpine, 2},      {S::BrokenArms, 1},     {S::BrokenLegs, 3},
        {S::MaxFlipsCount, 9}, {S::FlipsCount, 3},      {S::MaxAirTime, 2},     {S::AirTime, 2},
        {S::BrokenVehicleParts, 4}, {S::MaxSpeed, 77},  {S::TotalDismemberments, 2},
    };
    static_assert(std::size(cases) == StatisticsNameCount);
    for (const Case& c : cases) EXPECT_EQ(record.GetStatistics(c.name), c.value) << static_cast<int>(c.name);

    // 3.5 s of air rounds up to 4; on foot no vehicle parts are counted.
    tally.AirTime = 3.5f;
    outcome.HasVehicle = false;
    WriteResults(record, tally, outcome, DecideResults(tally, outcome, &record));
    EXPECT_EQ(record.GetStatistics(S::AirTime), 6);
    EXPECT_EQ(record.GetStatistics(S::MaxAirTime), 4);
    EXPECT_EQ(record.GetStatistics(S::BrokenVehicleParts), 4);
}

}  // namespace
