/*
 * Turns a finished run's figures into coins, a record flag and a goal reward, then writes them
 * into the player's record. DecideResults only reads, so its answer can be shown as well as
 * stored. WriteResults takes that answer as given, apart from a second look at the level record.
 */
#include "gameplay/run/run_results.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/goals/goal.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/doll/doll.h"

namespace {

std::int32_t ClampedSum(std::int64_t a, std::int64_t b) {
    // The sum is made in 64 bits, so 2147483647 + 1 does not overflow and stays at 2147483647; a
    // negative sum becomes 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<std::int32_t>::max()));
}

/// Float counters (seconds) as whole numbers for the statistics.
std::int32_t ToCounter(float value) {
    // Halves go to the even number (2.5 gives 2, 3.5 gives 4); NaN and infinity count as 0.
    return KSUtilites::RoundToInt(std::isfinite(value) ? value : 0.0f, MidpointRounding::ToEven);
}

void SetMax(PlayerData& data, StatisticsName name, std::int32_t value) {
    if (value > data.GetStatistics(name)) data.SetStatistics(name, value);
}

StatisticsName* BodyRegionOf(const std::string& part) {
    // Static, so the returned pointers stay valid after the call. A part outside the four regions
    // gives null and is left out of the region counts.
    static StatisticsName head = StatisticsName::BrokenHead, spine = StatisticsName::BrokenSpine,
                          arms = StatisticsName::BrokenArms, legs = StatisticsName::BrokenLegs;
    if (part == Doll::Head) return &head;
    if (part == Doll::Spine1 || part == Doll::Spine2 || part == Doll::Spine3) return &spine;
    if (part == Doll::ArmLU || part == Doll::ArmLL || part == Doll::ArmRU || part == Doll::ArmRL) return &arms;
    if (part == Doll::LegLU || part == Doll::LegLL || part == Doll::LegRU || part == Doll::LegRL ||
        part == Doll::FootL || part == Doll::FootR)
        return &legs;
    return nullptr;
}

}  // namespace

std::int32_t CoinsForScore(std::int32_t score) {
    // The product must be rounded to float before the halves are judged. For 50 points the exact
    // product with 0.03f lies just under 1.5, but as a float it is 1.5, which rounds to 2; in
    // double it would give 1.
    const float product = static_cast<float>(score) * 0.03f;
    return KSUtilites::RoundToInt(product, MidpointRounding::ToEven);
}

RunResults DecideResults(const RunTally& tally, const RunOutcome& outcome, const PlayerData* record) {
    RunResults results;
    results.Coins = CoinsForScore(tally.Total);
    // A score equal to the record is not a new record.
    results.NewRecord = record && record->GetLevelRecord(outcome.LevelName) < outcome.BestScore;
    results.GoalCompleted = outcome.RunGoal && outcome.RunGoal->IsCompletedBy(outcome.GoalProgress);
    results.GoalReward = results.GoalCompleted ? std::max(outcome.RunGoal->Reward(), 0) : 0;
    return results;
}

void WriteResults(PlayerData& data, const RunTally& tally, const RunOutcome& outcome, const RunResults& results) {
    const bool hasGoal = outcome.RunGoal != nullptr;
    const bool inOneRun = hasGoal && outcome.RunGoal->InOneFlingout();
    // Progress is raised by many sources in floats; a broken one must not store NaN.
    const float goalValue = std::isfinite(outcome.GoalProgress) ? outcome.GoalProgress : 0.0f;

    // Stored first and reset further down where needed: an unmet goal that may span several runs
    // keeps this value for the next one.
    if (hasGoal) data.SetGoalValue(goalValue);
    // The record read for this save may already hold more than the record the results
    // were decided from (another save in between): the larger of the two stays.
    if (results.NewRecord && data.GetLevelRecord(outcome.LevelName) < outcome.BestScore)
        data.SetAndSaveLevelRecord(outcome.LevelName, outcome.BestScore);
    data.AddCoins(results.Coins);
    data.AddCoins(results.GoalReward);
    if (results.GoalCompleted) data.SetGoalIndex(ClampedSum(data.GoalIndex(), 1));
    if (results.GoalCompleted || !hasGoal || inOneRun) data.SetGoalValue(0);
    data.AddStatistics(StatisticsName::StartsCount, 1);
    SetMax(data, StatisticsName::BestScore, tally.Total);
    if (outcome.HasDoll) {
        data.AddStatistics(StatisticsName::BrokenBones, tally.Bones);
        SetMax(data, StatisticsName::MaxBrokenBones, tally.Bones);
        for (const auto& [part, count] : outcome.BrokenBones)
            if (StatisticsName* region = BodyRegionOf(part)) data.AddStatistics(*region, count);
        if (outcome.HasVehicle) data.AddStatistics(StatisticsName::BrokenVehicleParts, tally.BrokenParts);
        data.AddStatistics(StatisticsName::FlipsCount, tally.Flips);
        SetMax(data, StatisticsName::MaxFlipsCount, tally.Flips);
        SetMax(data, StatisticsName::MaxSpeed, outcome.MaxSpeed);
        // Rounded once, so the total and the maximum get the same whole number.
        const std::int32_t air = ToCounter(tally.AirTime);
        data.AddStatistics(StatisticsName::AirTime, air);
        SetMax(data, StatisticsName::MaxAirTime, air);
        data.AddStatistics(StatisticsName::TotalDismemberments, tally.Tears);
    } else if (outcome.HasVehicle) {
        // Without a doll, only the vehicle's parts are added to the start count and best score
        // above.
        data.AddStatistics(StatisticsName::BrokenVehicleParts, tally.BrokenParts);
    }
}
