#pragma once
// The listing of one level published on the level server; travels in packets only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/custom_level/date_time.h"
#include "engine/base/record_fields.h"

/// A published level's author, counts and rating, in wire order.
struct LevelInfo {
    /// The level's id on the level server.
    std::int32_t Id = 0;
    /// The level's name; absent when the level came without one.
    std::optional<std::string> LevelName;
    /// The author's display name; absent when the author had none.
    std::optional<std::string> PlayerName;
    /// When the level was published (universal time).
    DateTime CreatedTime;
    /// Average rating.
    float Rate = 0;
    /// Number of ratings.
    std::int32_t RateTimes = 0;
    /// Number of plays.
    std::int32_t PlayedTimes = 0;
    /// When the level was last played (universal time).
    DateTime LastPlayedTime;

    /// Every field zero; decoders fill it field by field.
    LevelInfo() = default;
    /// A new listing: created and last played now (UTC), no plays, no ratings.
    LevelInfo(std::optional<std::string> levelName, std::optional<std::string> playerName)
        : LevelName(std::move(levelName)),
          PlayerName(std::move(playerName)),
          CreatedTime(DateTime::UtcNow()),
          LastPlayedTime(CreatedTime) {}

    FLING_FIELDS(LevelInfo, Id, LevelName, PlayerName, CreatedTime, Rate, RateTimes, PlayedTimes, LastPlayedTime)
};
