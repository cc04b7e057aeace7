/*
 * Turns counter values into text keys and lists them all, both relying on values that run from 0
 * without gaps.
 */
#include "foundation/player/statistics_name.h"

namespace {
// The order must follow the enum values, as ToString indexes by them: 8 gives "MaxFlipsCount". A
// missing last string would still compile and leave an empty name.
constexpr std::array<std::string_view, StatisticsNameCount> Names = {
    "StartsCount",   "BestScore",  "MaxBrokenBones", "BrokenBones", "BrokenHead",
    "BrokenSpine",   "BrokenArms", "BrokenLegs",     "MaxFlipsCount", "FlipsCount",
    "MaxAirTime",    "AirTime",    "BrokenVehicleParts", "MaxSpeed", "TotalDismemberments",
};
}

std::string_view ToString(StatisticsName name) {
    const auto index = static_cast<std::int32_t>(name);
    if (index < 0 || index >= StatisticsNameCount) return {};
    return Names[static_cast<std::size_t>(index)];
}

const std::array<StatisticsName, StatisticsNameCount>& AllStatisticsNames() {
    static const auto all = [] {
        std::array<StatisticsName, StatisticsNameCount> out{};
        for (int i = 0; i < StatisticsNameCount; ++i) out[static_cast<std::size_t>(i)] = static_cast<StatisticsName>(i);
        return out;
    }();
    return all;
}
