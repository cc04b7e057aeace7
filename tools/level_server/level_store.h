#pragma once
// The level server's answer to each request of the online level exchange, over
// a LevelStorage that keeps the published levels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet.h"
#include "net/protocol/packet_info.h"
#include "tools/level_server/level_storage.h"

/// Caps on what publishing may make the store hold.
struct LevelStoreLimits {
    /// Longest level name and player name, in UTF-8 bytes.
    std::size_t MaxNameBytes = 256;
    /// Most levels published at once.
    std::size_t MaxLevels = 10'000;
    /// Most bytes the published levels may hold (their received bytes and listings).
    std::size_t MaxStoredBytes = std::size_t{512} << 20;
    /// Most items one level may have: as many as a run builds.
    std::size_t MaxItemsPerLevel = 1000;
    /// Most distinct ids one request has looked up (a check, a download, a listing
    /// of ids); the rest are left out, so one request cannot stall the server.
    std::size_t MaxIdsPerRequest = 1024;
};

/// One answer: the body of a frame of `Type`.
struct LevelStoreReply {
    /// The request's packet type, shared by its answer.
    std::int32_t Type = 0;
    /// The answer's body in the serializer's format.
    std::vector<std::uint8_t> Body;
};

/// The request logic over one storage; used from one thread (the server's).
/// Every answer fits in one frame. Levels are kept as the bytes received and
/// never decoded again: a download sends those bytes back.
class LevelStore {
public:
    /// A store in memory with the default limits.
    LevelStore();
    /// A store over `storage` (null: in memory) with `limits`.
    explicit LevelStore(const LevelStoreLimits& limits, std::unique_ptr<LevelStorage> storage = nullptr);

    /// The answer to one request frame, of the request's packet type. A body that
    /// does not decode, or a request refused or failing for any reason (the
    /// storage's own errors included), gets that type's failure answer, with the
    /// reason in `problem`; a packet type without a request gets none.
    std::optional<LevelStoreReply> Answer(const PacketInfo& request, std::string& problem);

    /// The failure answer of a request's packet type (none for a type without a
    /// request): what a peer gets when its real answer cannot be sent.
    static std::optional<LevelStoreReply> FailureAnswer(std::int32_t packetType);

    /// The whole frame of `reply` with packet id `id`. Throws std::length_error
    /// past Utilites::MaxBodyLength.
    static std::vector<std::uint8_t> Frame(const LevelStoreReply& reply, std::uint8_t id);

    /// Number of published levels.
    std::size_t LevelCount() const { return _storage->LevelCount(); }
    /// Bytes the published levels hold, as counted against the cap.
    std::size_t StoredBytes() const { return _storage->HeldBytes(); }

private:
    template <class TRequest, class TResponse>
    LevelStoreReply Decode(const PacketInfo& frame, std::string& problem);
    // The distinct ids of a request in order, at most MaxIdsPerRequest of them.
    std::vector<std::int32_t> DistinctIds(const std::vector<std::int32_t>& ids, std::string& problem) const;

    LevelStoreReply Handle(const SaveLevelClient& request, std::string& problem);
    LevelStoreReply Handle(const RemoveLevelClient& request, std::string& problem);
    LevelStoreReply Handle(const GetLevelInfosClient& request, std::string& problem);
    LevelStoreReply Handle(const GetLevelsClient& request, std::string& problem);
    LevelStoreReply Handle(const PlayLevelClient& request, std::string& problem);
    LevelStoreReply Handle(const RateLevelClient& request, std::string& problem);
    LevelStoreReply Handle(const CheckLevelsClient& request, std::string& problem);

    LevelStoreLimits _limits;
    std::unique_ptr<LevelStorage> _storage;
};
