#pragma once
// The seven requests of the online level exchange and their responses; each
// pair shares a packet type. Fields are in wire order: reordering them changes
// the protocol.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "engine/base/record_fields.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_class.h"
#include "net/protocol/packet_type.h"

/// Publishes a level.
class SaveLevelClient final : public PacketClass<SaveLevelClient, ClientPacket> {
public:
    /// Frames of this class carry packet type SaveLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::SaveLevel};
    /// The author's display name; absent when the player has none.
    std::optional<std::string> PlayerName;
    /// The whole level, thumbnail included.
    std::shared_ptr<CustomLevel> Level;

    /// Empty request.
    SaveLevelClient() = default;
    /// Publishes `level` by `playerName`.
    SaveLevelClient(std::optional<std::string> playerName, std::shared_ptr<CustomLevel> level);

    FLING_FIELDS(SaveLevelClient, PlayerName, Level)
};

/// Outcome of a publication.
class SaveLevelServer final : public PacketClass<SaveLevelServer, ServerPacket> {
public:
    /// Frames of this class carry packet type SaveLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::SaveLevel};
    /// Whether the server carried out the request.
    bool IsSuccess = false;
    /// The server's id of the new level.
    std::int32_t Id = 0;
    /// The uploaded level's name, as received (absent when it came without one).
    std::optional<std::string> LevelName;

    FLING_FIELDS(SaveLevelServer, IsSuccess, Id, LevelName)
};

/// Deletes a published level of the asking player.
class RemoveLevelClient final : public PacketClass<RemoveLevelClient, ClientPacket> {
public:
    /// Frames of this class carry packet type RemoveLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::RemoveLevel};
    /// Id of the level to delete.
    std::int32_t Id = 0;
    /// Display name of the player asking; absent when the player has none.
    std::optional<std::string> PlayerName;

    /// Empty request.
    RemoveLevelClient() = default;
    /// Deletes level `id` for `playerName`.
    RemoveLevelClient(std::int32_t id, std::optional<std::string> playerName);

    FLING_FIELDS(RemoveLevelClient, Id, PlayerName)
};

/// Outcome of a deletion.
class RemoveLevelServer final : public PacketClass<RemoveLevelServer, ServerPacket> {
public:
    /// Frames of this class carry packet type RemoveLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::RemoveLevel};
    /// Whether the level was deleted.
    bool IsSuccess = false;
    /// Id of the level.
    std::int32_t Id = 0;

    FLING_FIELDS(RemoveLevelServer, IsSuccess, Id)
};

/// Lists a page of levels in a server order, or the given levels.
class GetLevelInfosClient final : public PacketClass<GetLevelInfosClient, ClientPacket> {
public:
    /// Frames of this class carry packet type GetLevelInfos.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::GetLevelInfos};
    /// Server order of the listing.
    LevelsSortType SortType = LevelsSortType::Date;
    /// Entries per page.
    std::uint8_t Count = 0;
    /// 0-based page.
    std::uint8_t Page = 0;
    /// The levels to list; absent for a server listing.
    std::optional<std::vector<std::int32_t>> Ids;

    /// Empty request.
    GetLevelInfosClient() = default;
    /// The listing of `ids`: each id once, in the order of its first occurrence.
    explicit GetLevelInfosClient(const std::vector<std::int32_t>& ids);
    /// Page `page` of `count` entries in `sortType` order.
    GetLevelInfosClient(LevelsSortType sortType, std::uint8_t count, std::uint8_t page);

    FLING_FIELDS(GetLevelInfosClient, SortType, Count, Page, Ids)
};

/// A page of listings.
class GetLevelInfosServer final : public PacketClass<GetLevelInfosServer, ServerPacket> {
public:
    /// Frames of this class carry packet type GetLevelInfos.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::GetLevelInfos};
    /// Whether the server carried out the request.
    bool IsSuccess = false;
    /// The page in display order.
    std::optional<std::vector<std::shared_ptr<LevelInfo>>> LevelInfos;
    /// True when no page follows.
    bool IsNextPageEmpty = false;

    FLING_FIELDS(GetLevelInfosServer, IsSuccess, LevelInfos, IsNextPageEmpty)
};

/// Downloads levels.
class GetLevelsClient final : public PacketClass<GetLevelsClient, ClientPacket> {
public:
    /// Frames of this class carry packet type GetLevels.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::GetLevels};
    /// Ids of the levels to download.
    std::optional<std::vector<std::int32_t>> Ids;

    /// Empty request.
    GetLevelsClient() = default;
    /// Downloads `ids`, in the given order, repeats included.
    explicit GetLevelsClient(const std::vector<std::int32_t>& ids);

    FLING_FIELDS(GetLevelsClient, Ids)
};

/// Downloaded levels.
class GetLevelsServer final : public PacketClass<GetLevelsServer, ServerPacket> {
public:
    /// Frames of this class carry packet type GetLevels.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::GetLevels};
    /// Whether the server carried out the request.
    bool IsSuccess = false;
    /// Each requested id the server has, with its level.
    std::optional<std::map<std::int32_t, std::shared_ptr<CustomLevel>>> Levels;

    FLING_FIELDS(GetLevelsServer, IsSuccess, Levels)
};

/// Counts one play of a level.
class PlayLevelClient final : public PacketClass<PlayLevelClient, ClientPacket> {
public:
    /// Frames of this class carry packet type PlayLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::PlayLevel};
    /// Id of the level being played.
    std::int32_t Id = 0;

    /// Empty request.
    PlayLevelClient() = default;
    /// Counts a play of level `id`.
    explicit PlayLevelClient(std::int32_t id);

    FLING_FIELDS(PlayLevelClient, Id)
};

/// Outcome of a play count (the client does not read it).
class PlayLevelServer final : public PacketClass<PlayLevelServer, ServerPacket> {
public:
    /// Frames of this class carry packet type PlayLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::PlayLevel};
    /// Whether the play was counted.
    bool IsSuccess = false;

    FLING_FIELDS(PlayLevelServer, IsSuccess)
};

/// Rates a level; ratings are bytes, 0 meaning not rated.
class RateLevelClient final : public PacketClass<RateLevelClient, ClientPacket> {
public:
    /// Frames of this class carry packet type RateLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::RateLevel};
    /// The highest rating the panel's slider gives (whole numbers from 1); the
    /// server refuses rates above it.
    static constexpr std::uint8_t MaxRate = 5;
    /// Id of the level.
    std::int32_t Id = 0;
    /// The player's previous rating, 0 when none.
    std::uint8_t OldRate = 0;
    /// The new rating.
    std::uint8_t NewRate = 0;

    /// Empty request.
    RateLevelClient() = default;
    /// Replaces `oldRate` with `newRate` for level `id`.
    RateLevelClient(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate);

    FLING_FIELDS(RateLevelClient, Id, OldRate, NewRate)
};

/// Outcome of a rating.
class RateLevelServer final : public PacketClass<RateLevelServer, ServerPacket> {
public:
    /// Frames of this class carry packet type RateLevel.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::RateLevel};
    /// Whether the rating was applied.
    bool IsSuccess = false;
    /// Id of the level.
    std::int32_t Id = 0;
    /// The player's rating as the server stored it.
    std::uint8_t Rate = 0;
    /// The level's average rating after the change.
    float TotalRate = 0;

    FLING_FIELDS(RateLevelServer, IsSuccess, Id, Rate, TotalRate)
};

/// Asks which of the player's known levels still exist.
class CheckLevelsClient final : public PacketClass<CheckLevelsClient, ClientPacket> {
public:
    /// Frames of this class carry packet type CheckLevels.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::CheckLevels};
    /// Ids of the levels the player marked or published.
    std::optional<std::vector<std::int32_t>> Ids;

    /// Empty request.
    CheckLevelsClient() = default;
    /// Checks `ids`, in the given order.
    explicit CheckLevelsClient(const std::vector<std::int32_t>& ids);

    FLING_FIELDS(CheckLevelsClient, Ids)
};

/// The checked levels that are gone.
class CheckLevelsServer final : public PacketClass<CheckLevelsServer, ServerPacket> {
public:
    /// Frames of this class carry packet type CheckLevels.
    static constexpr PacketTypeAttribute TypeAttribute{PacketType::CheckLevels};
    /// The request's ids the server no longer has.
    std::optional<std::vector<std::int32_t>> DeletedIds;

    FLING_FIELDS(CheckLevelsServer, DeletedIds)
};
