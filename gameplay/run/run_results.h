#pragma once
// The results of a run on a built-in level: decided once from the run's figures, then
// written in one save of the player's record, then shown.

#include <cstdint>
#include <map>
#include <string>

#include "gameplay/run/run_tally.h"

class Goal;
class PlayerData;

/// What the record needs of a finished run besides its tally.
struct RunOutcome {
    /// The level the record is kept for.
    std::string LevelName;
    /// The run's goal; null once the ladder is done.
    const Goal* RunGoal = nullptr;
    /// The goal's progress at the end of the run.
    float GoalProgress = 0;
    /// The best score as the run ended (the panel raises it live).
    std::int32_t BestScore = 0;
    /// Bone breaks per doll part name.
    std::map<std::string, std::int32_t> BrokenBones;
    /// The doll's top speed in its rule units x 2.
    std::int32_t MaxSpeed = 0;
    /// Whether the run had a doll (its statistics are counted).
    bool HasDoll = false;
    /// Whether the run had a vehicle (its broken parts are counted).
    bool HasVehicle = false;
};

/// What the results decided.
struct RunResults {
    /// Coins of the run's points (CoinsForScore of the total).
    std::int32_t Coins = 0;
    /// The best score beat the level's record.
    bool NewRecord = false;
    /// The goal was met: the ladder moves on and the reward is paid.
    bool GoalCompleted = false;
    /// The reward paid with the results (0 unless GoalCompleted).
    std::int32_t GoalReward = 0;
};

/// The coins a run total pays: total x 0.03 (single precision) rounded to the nearest,
/// halves to even (0, 17, 50, 100, 150 pay 0, 1, 2, 3, 4).
std::int32_t CoinsForScore(std::int32_t score);

/// Decides the results against the record as it stands before the run is written
/// (none: no record can be beaten).
RunResults DecideResults(const RunTally& tally, const RunOutcome& outcome, const PlayerData* record);

/// The one write of a run's results: goal progress (kept, or reset when met, within one
/// run or absent), the level record, the coins with the goal's reward, the next goal and
/// the statistics. Given to BaseGameData<PlayerData>::Save, so a crash keeps all or none.
void WriteResults(PlayerData& data, const RunTally& tally, const RunOutcome& outcome, const RunResults& results);
