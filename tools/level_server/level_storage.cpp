/*
 * Counts ratings as whole numbers per rate, works out the total and average from those counts on
 * demand, and estimates a listing's memory for the storage cap.
 */
#include "tools/level_server/level_storage.h"

#include <algorithm>
#include <limits>

bool RatingCounts::Apply(std::uint8_t oldRate, std::uint8_t newRate) {
    if (oldRate > MaxRate || newRate > MaxRate) {
        return false;
    }
    if (oldRate > 0 && Counts[oldRate] > 0) {
        --Counts[oldRate];
    }
    // The old rate goes first, so a changed rating still fits when the total is at its limit; at
    // that limit a new one is dropped.
    if (newRate > 0 && Counts[newRate] < std::numeric_limits<std::int32_t>::max() &&
        Times() < std::numeric_limits<std::int32_t>::max()) {
        ++Counts[newRate];
    }
    return true;
}

std::int32_t RatingCounts::Times() const {
    std::int64_t times = 0;
    for (std::size_t rate = 1; rate <= MaxRate; ++rate) {
        times += Counts[rate];
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(times, std::numeric_limits<std::int32_t>::max()));
}

float RatingCounts::Average() const {
    std::int64_t sum = 0;
    std::int64_t times = 0;
    for (std::size_t rate = 1; rate <= MaxRate; ++rate) {
        // Summed in 64 bits so nothing overflows: three ratings of 1 and one of 2 give 5 / 4 =
        // 1.25.
        sum += static_cast<std::int64_t>(rate) * Counts[rate];
        times += Counts[rate];
    }
    return times > 0 ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(times)) : 0.0f;
}

std::size_t ListingHeldBytes(const LevelInfo& info) {
    // The listing itself, its two names and the container's node around them.
    constexpr std::size_t Overhead = sizeof(LevelInfo) + sizeof(RatingCounts) + 128;
    return Overhead + (info.LevelName ? info.LevelName->size() : 0) + (info.PlayerName ? info.PlayerName->size() : 0);
}
