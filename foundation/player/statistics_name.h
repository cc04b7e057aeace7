#pragma once
// The statistics counters of the player's record.

#include <array>
#include <cstdint>
#include <string_view>

/// The counters, updated at the end of each run on a built-in level; stored and looked
/// up (as text keys) by their names.
enum class StatisticsName : std::int32_t {
    StartsCount = 0,
    BestScore = 1,
    MaxBrokenBones = 2,
    BrokenBones = 3,
    BrokenHead = 4,
    BrokenSpine = 5,
    BrokenArms = 6,
    BrokenLegs = 7,
    MaxFlipsCount = 8,
    FlipsCount = 9,
    MaxAirTime = 10,
    AirTime = 11,
    BrokenVehicleParts = 12,
    MaxSpeed = 13,
    TotalDismemberments = 14,
};

/// Number of counters.
inline constexpr int StatisticsNameCount = 15;

/// The member's name ("StartsCount"); empty for a value outside the enumeration.
std::string_view ToString(StatisticsName name);
/// Every member in value order.
const std::array<StatisticsName, StatisticsNameCount>& AllStatisticsNames();
