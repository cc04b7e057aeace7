#pragma once
// The custom level of a replay as replay files store it.

#include <memory>

#include "foundation/custom_level/custom_level.h"

/// The custom level played, stored with the level record's own members (one list of
/// fields serves level files, replays and the level server's wire format).
struct ReplayLevelRecord : CustomLevel {
    /// The stored form of a level (null for null); shares the level's vectors and items.
    static std::shared_ptr<ReplayLevelRecord> From(const CustomLevel* level);
    /// The level again, sharing the stored vectors and items.
    std::shared_ptr<CustomLevel> ToCustomLevel() const;
};
