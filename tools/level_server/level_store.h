#pragma once
// The level server's published levels, kept in memory, and its answer to each
// request of the online level exchange.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "editor/model/custom_level.h"
#include "editor/model/level_info.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"

/// Published levels and the request logic; not thread-safe (the server runs it
/// on one thread).
class LevelStore {
public:
    /// The response to one request frame, of the request's packet type. A body
    /// that does not decode gets that type's failure response, with the reason in
    /// `problem`; a packet type without a request gets none (nullptr).
    std::unique_ptr<ServerPacket> Answer(const PacketInfo& request, std::string& problem);

    /// Stores the level under a new positive id, listed as by the player, created
    /// and last played now (UTC), unrated.
    SaveLevelServer Handle(const SaveLevelClient& request);
    /// Removes the level when it exists and the player is its author.
    RemoveLevelServer Handle(const RemoveLevelClient& request);
    /// With ids: those levels, in request order, on one page. Without: page
    /// Page of Count entries by the sort type, ties by id, newest first.
    GetLevelInfosServer Handle(const GetLevelInfosClient& request);
    /// The requested levels that exist, each once, as many as fit in one frame.
    GetLevelsServer Handle(const GetLevelsClient& request);
    /// Counts a play and stamps the last-played time.
    PlayLevelServer Handle(const PlayLevelClient& request);
    /// Replaces the old rating (0: none) with the new one (0: none) in the average.
    RateLevelServer Handle(const RateLevelClient& request);
    /// The requested ids that no level has, each once, in request order.
    CheckLevelsServer Handle(const CheckLevelsClient& request);

    /// Number of published levels.
    std::size_t LevelCount() const { return _levels.size(); }

private:
    struct StoredLevel {
        std::shared_ptr<CustomLevel> Level;
        std::shared_ptr<LevelInfo> Info;
        std::int64_t RateSum = 0;
        std::size_t EncodedSize = 0;  // bytes of the level inside a GetLevelsServer body
    };

    std::map<std::int32_t, StoredLevel> _levels;
    std::int32_t _nextId = 1;
};
