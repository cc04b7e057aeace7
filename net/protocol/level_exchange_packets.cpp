/*
 * Fills request packets from the caller's arguments; the constructors send and validate nothing,
 * and bodies are written later from the fields each class lists.
 */
#include "net/protocol/level_exchange_packets.h"

#include <unordered_set>
#include <utility>

SaveLevelClient::SaveLevelClient(std::optional<std::string> playerName, std::shared_ptr<CustomLevel> level)
    : PlayerName(std::move(playerName)), Level(std::move(level)) {}

RemoveLevelClient::RemoveLevelClient(std::int32_t id, std::optional<std::string> playerName)
    : Id(id), PlayerName(std::move(playerName)) {}

// Ids is engaged even when `ids` is empty, so an empty selection stays distinct from the absent
// list of a server listing.
GetLevelInfosClient::GetLevelInfosClient(const std::vector<std::int32_t>& ids) : Ids(std::in_place) {
    std::unordered_set<std::int32_t> seen;
    for (const std::int32_t id : ids) {
        // insert reports false for an id already seen, so {7, 3, 7} becomes {7, 3}.
        if (seen.insert(id).second) {
            Ids->push_back(id);
        }
    }
}

GetLevelInfosClient::GetLevelInfosClient(LevelsSortType sortType, std::uint8_t count, std::uint8_t page)
    : SortType(sortType), Count(count), Page(page) {}

GetLevelsClient::GetLevelsClient(const std::vector<std::int32_t>& ids) : Ids(ids) {}

PlayLevelClient::PlayLevelClient(std::int32_t id) : Id(id) {}

RateLevelClient::RateLevelClient(std::int32_t id, std::uint8_t oldRate, std::uint8_t newRate)
    : Id(id), OldRate(oldRate), NewRate(newRate) {}

CheckLevelsClient::CheckLevelsClient(const std::vector<std::int32_t>& ids) : Ids(ids) {}
