/*
 * Keeps each level as an entry in a map ordered by id, with its listing and its encoded bytes in a
 * shared read-only vector. Ids come from a counter that only moves forward, so removing a level
 * does not free its id. Add raises the running byte total by a figure stored in the entry, and
 * Remove takes off that same figure. Listings are returned as copies, while level bytes are shared
 * and stay valid for a holder after the level is removed.
 */
#include "tools/level_server/memory_level_storage.h"

#include <algorithm>
#include <limits>

std::int32_t MemoryLevelStorage::Add(const LevelInfo& info, std::vector<std::uint8_t> levelBytes) {
    // The largest id is never given out, which keeps the increment in the return from overflowing;
    // 0 tells the caller that no id is left.
    if (_nextId == std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    Entry entry;
    entry.Listing.Info = info;
    entry.Listing.Info.Id = _nextId;
    levelBytes.shrink_to_fit();
    // Counted before the move below empties the vector. Capacity is used, not size, because
    // shrink_to_fit is only a request.
    entry.HeldBytes = levelBytes.capacity() + ListingHeldBytes(info);
    entry.Level = std::make_shared<const std::vector<std::uint8_t>>(std::move(levelBytes));
    _heldBytes += entry.HeldBytes;
    _levels.emplace(_nextId, std::move(entry));
    return _nextId++;
}

bool MemoryLevelStorage::Remove(std::int32_t id, const std::optional<std::string>& author) {
    const auto found = _levels.find(id);
    // Two empty optionals compare equal, so a level without a player name is removed only when no
    // author is passed.
    if (found == _levels.end() || found->second.Listing.Info.PlayerName != author) {
        return false;
    }
    _heldBytes -= found->second.HeldBytes;
    _levels.erase(found);
    return true;
}

std::optional<StoredListing> MemoryLevelStorage::Find(std::int32_t id) const {
    const auto found = _levels.find(id);
    if (found == _levels.end()) {
        return std::nullopt;
    }
    return found->second.Listing;
}

std::shared_ptr<const std::vector<std::uint8_t>> MemoryLevelStorage::LevelBytes(std::int32_t id) const {
    const auto found = _levels.find(id);
    return found == _levels.end() ? nullptr : found->second.Level;
}

std::vector<LevelInfo> MemoryLevelStorage::Page(LevelsSortType order, std::size_t skip, std::size_t count) const {
    std::vector<const LevelInfo*> sorted;
    sorted.reserve(_levels.size());
    for (const auto& [id, entry] : _levels) {
        sorted.push_back(&entry.Listing.Info);
    }
    const auto isBefore = [order](const LevelInfo* a, const LevelInfo* b) {
        switch (order) {
            case LevelsSortType::Rate:
                if (a->Rate != b->Rate) {
                    return a->Rate > b->Rate;
                }
                break;
            case LevelsSortType::PlayedTimes:
                if (a->PlayedTimes != b->PlayedTimes) {
                    return a->PlayedTimes > b->PlayedTimes;
                }
                break;
            case LevelsSortType::Date:
            default:
                if (a->CreatedTime.Ticks() != b->CreatedTime.Ticks()) {
                    return a->CreatedTime.Ticks() > b->CreatedTime.Ticks();
                }
                break;
        }
        // Ids are unique, so ties always fall the same way and neighbouring pages neither repeat
        // nor skip a level.
        return a->Id > b->Id;
    };
    std::vector<LevelInfo> page;
    if (skip >= sorted.size() || count == 0) {
        return page;
    }
    // With 25 levels, skip 20 and count 10, end is 25 and the page holds positions 20 to 24. Only
    // the first end entries need sorting.
    const std::size_t end = std::min(sorted.size(), skip + count);
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(end), sorted.end(), isBefore);
    for (std::size_t i = skip; i < end; ++i) {
        page.push_back(*sorted[i]);
    }
    return page;
}

bool MemoryLevelStorage::AddPlay(std::int32_t id, DateTime when) {
    const auto found = _levels.find(id);
    if (found == _levels.end()) {
        return false;
    }
    LevelInfo& info = found->second.Listing.Info;
    // At the maximum the count stays put, but the last played time still moves on.
    if (info.PlayedTimes < std::numeric_limits<std::int32_t>::max()) {
        ++info.PlayedTimes;
    }
    info.LastPlayedTime = when;
    return true;
}

std::optional<StoredListing> MemoryLevelStorage::Rate(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate) {
    const auto found = _levels.find(id);
    if (found == _levels.end()) {
        return std::nullopt;
    }
    StoredListing& listing = found->second.Listing;
    // A refused change returns the same empty result as an unknown id, before the average and
    // times are touched.
    if (!listing.Ratings.Apply(oldRate, newRate)) {
        return std::nullopt;
    }
    listing.Info.Rate = listing.Ratings.Average();
    listing.Info.RateTimes = listing.Ratings.Times();
    return listing;
}
