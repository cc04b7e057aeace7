#pragma once
// Published levels kept in memory only, until the server stops.

#include <map>

#include "tools/level_server/level_storage.h"

/// A LevelStorage in memory: the received level bytes, never decoded objects,
/// so a level holds about its encoded size.
class MemoryLevelStorage final : public LevelStorage {
public:
    std::size_t LevelCount() const override { return _levels.size(); }
    std::size_t HeldBytes() const override { return _heldBytes; }
    std::int32_t Add(const LevelInfo& info, std::vector<std::uint8_t> levelBytes) override;
    bool Remove(std::int32_t id, const std::optional<std::string>& author) override;
    std::optional<StoredListing> Find(std::int32_t id) const override;
    std::shared_ptr<const std::vector<std::uint8_t>> LevelBytes(std::int32_t id) const override;
    std::vector<LevelInfo> Page(LevelsSortType order, std::size_t skip, std::size_t count) const override;
    bool AddPlay(std::int32_t id, DateTime when) override;
    std::optional<StoredListing> Rate(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate) override;

private:
    struct Entry {
        StoredListing Listing;
        std::shared_ptr<const std::vector<std::uint8_t>> Level;
        std::size_t HeldBytes = 0;
    };

    std::map<std::int32_t, Entry> _levels;
    std::size_t _heldBytes = 0;
    std::int32_t _nextId = 1;
};
