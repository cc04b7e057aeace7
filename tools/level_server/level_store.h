#pragma once
// The level server's published levels, kept in memory, and its answer to each
// request of the online level exchange.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"

/// Caps on what publishing may make the store hold.
struct LevelStoreLimits {
    /// Longest level name and player name, in UTF-8 bytes.
    std::size_t MaxNameBytes = 256;
    /// Most levels published at once.
    std::size_t MaxLevels = 10'000;
    /// Most bytes of levels (as encoded) published at once.
    std::size_t MaxStoredBytes = std::size_t{512} << 20;
};

/// Published levels and the request logic; not thread-safe (the server runs it
/// on one thread). Every answer fits in one frame.
class LevelStore {
public:
    /// A store with the default limits.
    LevelStore() = default;
    /// A store with other limits.
    explicit LevelStore(const LevelStoreLimits& limits) : _limits(limits) {}

    /// The response to one request frame, of the request's packet type. A body
    /// that does not decode, or a request refused or failing for any reason, gets
    /// that type's failure response, with the reason in `problem`; a packet type
    /// without a request gets none (nullptr).
    std::unique_ptr<ServerPacket> Answer(const PacketInfo& request, std::string& problem);

    /// The failure response of a request's packet type (nullptr for a type
    /// without a request): what a peer gets when its real answer cannot be sent.
    static std::unique_ptr<ServerPacket> FailureAnswer(std::int32_t packetType);

    /// Stores the level under a new positive id, listed as by the player, created
    /// and last played now (UTC), unrated. Refused (with the reason in
    /// RefusalReason) when a name is over the cap, the level could not be sent back
    /// in one frame, or the store is full.
    SaveLevelServer Handle(const SaveLevelClient& request);
    /// Removes the level when it exists and the player is its author.
    RemoveLevelServer Handle(const RemoveLevelClient& request);
    /// With ids: those levels, in request order, on one page, as many as fit in one
    /// frame. Without: page Page of Count entries by the sort type, ties by id,
    /// newest first.
    GetLevelInfosServer Handle(const GetLevelInfosClient& request);
    /// The requested levels that exist, each once, as many as fit in one frame.
    GetLevelsServer Handle(const GetLevelsClient& request);
    /// Counts a play and stamps the last-played time.
    PlayLevelServer Handle(const PlayLevelClient& request);
    /// Replaces the old rating (0: none) with the new one (0: none) in the average.
    RateLevelServer Handle(const RateLevelClient& request);
    /// The requested ids that no level has, each once, in request order, as many
    /// as fit in one frame.
    CheckLevelsServer Handle(const CheckLevelsClient& request);

    /// Number of published levels.
    std::size_t LevelCount() const { return _levels.size(); }
    /// Bytes of the published levels, as encoded.
    std::size_t StoredBytes() const { return _storedBytes; }
    /// Why the last SaveLevel was refused; empty when it was stored.
    const std::string& RefusalReason() const { return _refusal; }

private:
    struct StoredLevel {
        std::shared_ptr<CustomLevel> Level;
        std::shared_ptr<LevelInfo> Info;
        std::int64_t RateSum = 0;
        std::size_t EncodedSize = 0;  // bytes of the level inside a GetLevelsServer body
        std::size_t InfoSize = 0;     // bytes of the listing inside a GetLevelInfosServer body
    };

    LevelStoreLimits _limits;
    std::map<std::int32_t, StoredLevel> _levels;
    std::size_t _storedBytes = 0;
    std::int32_t _nextId = 1;
    std::string _refusal;
};
