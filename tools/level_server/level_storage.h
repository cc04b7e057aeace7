#pragma once
// Where the level server keeps what players publish. The request logic
// (LevelStore) sits above one LevelStorage; each backend is a file of its own
// (memory_level_storage.*, sqlite_level_storage.*).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/custom_level/date_time.h"
#include "foundation/custom_level/level_info.h"
#include "net/protocol/level_exchange_packets.h"
#include "net/protocol/packet_type.h"

/// A failure of the storage itself (disk full, damaged database): the request
/// that met it fails, and nothing of it is kept.
class StorageError : public std::runtime_error {
public:
    /// An error with a message for the server's log.
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

/// How many players gave a level each rating: Counts[r] for r in 1..MaxRate
/// (Counts[0] is unused). A player's old rating can only be taken back where
/// somebody gave it, since the request carries no player identity.
struct RatingCounts {
    /// The highest rating the game's slider gives; 0 means "not rated".
    static constexpr std::uint8_t MaxRate = RateLevelClient::MaxRate;
    /// Players per rating.
    std::array<std::int32_t, MaxRate + 1> Counts{};

    /// Replaces one `oldRate` (0: none) with `newRate` (0: none). Rates above
    /// MaxRate are refused (false, nothing changed); an old rate nobody gave is
    /// not taken back.
    bool Apply(std::uint8_t oldRate, std::uint8_t newRate);
    /// Number of ratings.
    std::int32_t Times() const;
    /// Average of the ratings, 0 when there are none.
    float Average() const;
};

/// A published level's listing with its rating counts.
struct StoredListing {
    /// The listing as the exchange sends it (Rate and RateTimes follow Ratings).
    LevelInfo Info;
    /// The ratings behind Info.Rate.
    RatingCounts Ratings;
};

/// Keeps published levels: one listing and the received level bytes per id.
/// Each operation that changes something is one transaction: when it returns,
/// the change is kept (a durable backend has it on disk); when it throws
/// StorageError, nothing of it is kept. Used from one thread.
class LevelStorage {
public:
    /// Backends are used through this interface.
    virtual ~LevelStorage() = default;

    /// Number of published levels.
    virtual std::size_t LevelCount() const = 0;
    /// Bytes the levels take (level bytes and listings), as counted against the cap.
    virtual std::size_t HeldBytes() const = 0;

    /// Keeps a new level under a new id (never one used before) and returns it;
    /// 0 when no id is left. `info.Id` is ignored.
    virtual std::int32_t Add(const LevelInfo& info, std::vector<std::uint8_t> levelBytes) = 0;
    /// Removes level `id` when it exists and its listing names `author`.
    virtual bool Remove(std::int32_t id, const std::optional<std::string>& author) = 0;
    /// The listing of level `id`.
    virtual std::optional<StoredListing> Find(std::int32_t id) const = 0;
    /// The level bytes of `id` as received (a CustomLevel's fields in wire order).
    virtual std::shared_ptr<const std::vector<std::uint8_t>> LevelBytes(std::int32_t id) const = 0;
    /// `count` listings from position `skip` in `order`: best first, ties by the
    /// newer id first.
    virtual std::vector<LevelInfo> Page(LevelsSortType order, std::size_t skip, std::size_t count) const = 0;
    /// Counts a play of `id` at `when`; false when there is no such level.
    virtual bool AddPlay(std::int32_t id, DateTime when) = 0;
    /// Applies RatingCounts::Apply to level `id`; the new listing, or none when
    /// there is no such level or the rates were refused (nothing changed).
    virtual std::optional<StoredListing> Rate(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate) = 0;
};

/// Bytes a listing is counted as holding besides its level bytes.
std::size_t ListingHeldBytes(const LevelInfo& info);
