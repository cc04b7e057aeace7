#pragma once
// The player's whole progress, kept in "player.gd".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/codec.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/statistics_name.h"

/// Coins, play time, goal progress, bought items, level records, statistics and the
/// player's online lists. Read through BaseGameData<PlayerData>::Cached(), changed only
/// inside BaseGameData<PlayerData>::Save actions; none of its operations writes the file.
class PlayerData : public BaseGameData<PlayerData> {
public:
    /// The empty record the decoder fills (no import, no collections).
    PlayerData() = default;

    /// A fresh record: the progress an earlier version kept in scrambled preference
    /// entries ("Coins" 100, "GoalIndex" 0, "GoalValue" 0, "PlayedTime" 0 by default),
    /// every catalogue item priced below 1 or marked "<name> HasBought" as bought, a 0
    /// record per built-in level (or its "<name> Record" entry) and every counter from
    /// its "Statistics: <name>" entry. The entries are only read.
    static PlayerData CreateFresh();

    /// Total seconds of play; advanced only by CheckSave.
    std::int32_t PlayedTime() const { return _playedTime; }
    /// The coin balance.
    std::int32_t Coins() const { return _coins; }
    /// Sets the coin balance.
    void SetCoins(std::int32_t coins) { _coins = coins; }
    /// Adds coins (or takes them, when negative) with the balance kept in 0..2147483647,
    /// so a large payout never wraps it. Every payout goes through here.
    void AddCoins(std::int64_t amount);
    /// 0-based index of the current goal in App's goal ladder.
    std::int32_t GoalIndex() const { return _goalIndex; }
    /// Sets the goal index.
    void SetGoalIndex(std::int32_t index) { _goalIndex = index; }
    /// Progress towards the current goal.
    float GoalValue() const { return _goalValue; }
    /// Sets the goal progress.
    void SetGoalValue(float value) { _goalValue = value; }

    /// Whether the item is bought.
    bool GetItemBuyStatus(std::string_view itemName) const;
    /// Marks the item bought (once); takes no coins.
    void BuyItem(const std::string& itemName);
    /// The bought items in the order bought.
    const std::vector<std::string>& BuyItems() const { return _buyItems; }

    /// The level's record; 0 when there is none.
    std::int32_t GetLevelRecord(const std::string& levelName) const;
    /// Sets the level's record, higher or lower (the caller compares).
    void SetAndSaveLevelRecord(const std::string& levelName, std::int32_t score);
    /// Removes the level's record if present.
    void RemoveLevelRecord(const std::string& levelName);
    /// Every level record by level name.
    const std::map<std::string, std::int32_t>& LevelRecords() const { return _levelRecords; }

    /// The counter; 0 when missing.
    std::int32_t GetStatistics(StatisticsName name) const;
    /// Sets the counter.
    void SetStatistics(StatisticsName name, std::int32_t value);
    /// Adds to the counter in 64 bits, then limits the sum to 0..2147483647.
    void AddStatistics(StatisticsName name, std::int32_t value);
    /// Every counter by name.
    const std::map<std::string, std::int32_t>& Statistics() const { return _statistics; }

    /// Appends an online level id to the favourites (once).
    void AddFavoriteOnlineLevelsIds(std::int32_t id);
    /// Removes a favourite id if present.
    void RemoveFavoriteOnlineLevelId(std::int32_t id);
    /// The favourite ids themselves (not a copy).
    std::vector<std::int32_t>& GetFavoriteOnlineLevelsIds();
    /// The favourites as read through the shared record; empty when absent.
    const std::vector<std::int32_t>& GetFavoriteOnlineLevelsIds() const;
    /// Appends an id of a level the player published (once).
    void AddMyOnlineLevelsIds(std::int32_t id);
    /// Removes a published id if present.
    void RemoveMyOnlineLevelId(std::int32_t id);
    /// The published ids themselves (not a copy).
    std::vector<std::int32_t>& GetMyOnlineLevelsIds();
    /// The player's own levels as read through the shared record; empty when absent.
    const std::vector<std::int32_t>& GetMyOnlineLevelsIds() const;
    /// Sets the player's rating of an online level.
    void RateOnlineLevel(std::int32_t id, std::uint8_t rating);
    /// The player's rating of an online level; 0 when there is none.
    std::uint8_t GetOnlineLevelRate(std::int32_t id) const;
    /// Removes a rating if present.
    void RemoveOnlineLevelRate(std::int32_t id);

    /// Creates the three online collections when a file of an older version lacked
    /// them, and brings loaded values into their ranges: coins, play time, counters and
    /// level records at least 0, the goal index on the ladder (0 to GoalLadder::Count,
    /// the count meaning every goal done), the goal progress finite and at least 0.
    /// True when anything changed (the store then writes the record back).
    bool CheckProperties() override;
    /// Adds the whole seconds of the real-time clock (Time::SinceStartup) since the
    /// previous CheckSave of the process, or since start-up, to PlayedTime. A clock that
    /// went back adds nothing.
    void CheckSave() override;
    /// "Played time: {0} min, Coins: {1}" in the current language.
    std::string ToString() const;

    /// Whether each online collection is present (false only in a record read from an
    /// older file, before CheckProperties).
    bool HasOnlineCollections() const {
        return _favoriteOnlineLevels.has_value() && _myOnlineLevels.has_value() && _levelsRates.has_value();
    }

    /// Forgets the real time of the previous CheckSave, as at start-up (tests).
    static void ResetPlayClock() { _time = 0; }

    /// Member-by-member equality (the stored members).
    friend bool operator==(const PlayerData& a, const PlayerData& b) {
        return a._playedTime == b._playedTime && a._coins == b._coins && a._goalIndex == b._goalIndex &&
               a._goalValue == b._goalValue && a._favoriteOnlineLevels == b._favoriteOnlineLevels &&
               a._myOnlineLevels == b._myOnlineLevels && a._levelsRates == b._levelsRates &&
               a._buyItems == b._buyItems && a._levelRecords == b._levelRecords && a._statistics == b._statistics;
    }

    /// The class record's name in "player.gd".
    static constexpr std::string_view NrbfName = "PlayerData";
    /// The ten stored members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("PlayedTime", self._playedTime);
        m("Coins", self._coins);
        m("GoalIndex", self._goalIndex);
        m("GoalValue", self._goalValue);
        m("_favoriteOnlineLevels", self._favoriteOnlineLevels, engine::nrbf::AsList);
        m("_myOnlineLevels", self._myOnlineLevels, engine::nrbf::AsList);
        m("_levelsRates", self._levelsRates);
        m("_buyItems", self._buyItems, engine::nrbf::AsList);
        m("_levelRecords", self._levelRecords);
        m("_statistics", self._statistics);
    }

private:
    std::int32_t _playedTime = 0;
    std::int32_t _coins = 0;
    std::int32_t _goalIndex = 0;
    float _goalValue = 0.0f;
    // Whole seconds of real time at the previous CheckSave of this process; not stored.
    inline static std::int32_t _time = 0;
    std::optional<std::vector<std::int32_t>> _favoriteOnlineLevels;
    std::optional<std::vector<std::int32_t>> _myOnlineLevels;
    std::optional<std::map<std::int32_t, std::uint8_t>> _levelsRates;
    std::vector<std::string> _buyItems;
    std::map<std::string, std::int32_t> _levelRecords;
    std::map<std::string, std::int32_t> _statistics;
};
