/*
 * Keeps a run's point counts in range: both the per-kind count and the total go through one
 * saturating sum, and a closed tally turns additions away.
 */
#include "gameplay/run/run_tally.h"

#include <algorithm>
#include <limits>

std::int32_t AddClampedScore(std::int32_t total, std::int32_t amount) {
    // Summed in 64 bits, so 2147483647 + 1 stays at 2147483647 instead of overflowing, and 5 + -8
    // gives 0.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

RunTally::RunTally() {
    for (ScoreType type : kAllScoreTypes) Points[type] = 0;
}

bool RunTally::Add(ScoreType type, std::int32_t amount) {
    if (Closed) return false;
    Points[type] = AddClampedScore(Points[type], amount);
    Total = AddClampedScore(Total, amount);
    return true;
}

std::int32_t RunTally::PointsOf(ScoreType type) const {
    auto it = Points.find(type);
    return it == Points.end() ? 0 : it->second;
}
