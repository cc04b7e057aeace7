#pragma once
// A snapshot of the player's progress and files, kept for a backup feature.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/flingout/flingout_data.h"
#include "foundation/player/statistics_name.h"

struct CustomLevel;
class Replay;

/// A snapshot record. Nothing in the game makes, stores or reads one yet.
class Backup {
public:
    /// Sets the four numbers; the six collections start empty.
    Backup(std::int32_t coins, std::int32_t goalIndex, float goalValue, std::int32_t playedTime)
        : Coins(coins), GoalIndex(goalIndex), GoalValue(goalValue), PlayedTime(playedTime) {}

    std::int32_t Coins;      ///< the coin balance
    std::int32_t GoalIndex;  ///< the goal ladder index
    float GoalValue;         ///< the goal progress
    std::int32_t PlayedTime; ///< seconds of play
    std::map<std::string, bool> ItemBuyStatus;                    ///< item name to bought
    std::vector<std::shared_ptr<CustomLevel>> Customlevels;       ///< the player's custom levels
    std::map<std::string, std::int32_t> LevelsRecords;            ///< level name to record
    std::map<std::string, std::shared_ptr<Replay>> Replays;       ///< replay name to replay
    std::map<std::string, FlingoutData> ReplaysData;              ///< replay name to run record
    std::map<StatisticsName, std::int32_t> Statistics;            ///< counter to value
};
