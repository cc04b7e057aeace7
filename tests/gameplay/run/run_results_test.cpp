// The results of a run: decided from its tally and written in one save of the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "foundation/goals/goal.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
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

}  // namespace
