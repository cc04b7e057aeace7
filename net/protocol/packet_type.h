#pragma once
// The packet type numbers of the level server protocol and the orders of a
// server level listing.

#include <cstdint>
#include <string>

/// Packet type of a request and of its response (they share it).
enum class PacketType : std::int32_t {
    SaveLevel = 0,
    RemoveLevel = 1,
    GetLevelInfos = 2,
    GetLevels = 3,
    PlayLevel = 4,
    RateLevel = 5,
    CheckLevels = 6,
    Test = 100,  ///< carried by no packet
};

/// Order of a server level listing.
enum class LevelsSortType : std::int32_t {
    Date = 0,         ///< newest first
    Rate = 1,         ///< best rated first
    PlayedTimes = 2,  ///< most played first
};

/// The member's name, or its number when it has none; for log lines.
inline std::string ToString(PacketType type) {
    switch (type) {
        case PacketType::SaveLevel: return "SaveLevel";
        case PacketType::RemoveLevel: return "RemoveLevel";
        case PacketType::GetLevelInfos: return "GetLevelInfos";
        case PacketType::GetLevels: return "GetLevels";
        case PacketType::PlayLevel: return "PlayLevel";
        case PacketType::RateLevel: return "RateLevel";
        case PacketType::CheckLevels: return "CheckLevels";
        case PacketType::Test: return "Test";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

/// The member's name, or its number when it has none; for log lines.
inline std::string ToString(LevelsSortType sortType) {
    switch (sortType) {
        case LevelsSortType::Date: return "Date";
        case LevelsSortType::Rate: return "Rate";
        case LevelsSortType::PlayedTimes: return "PlayedTimes";
    }
    return std::to_string(static_cast<std::int32_t>(sortType));
}
