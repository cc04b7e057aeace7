/*
 * Keeps the player's progress in memory and guards its ranges. CreateFresh builds a record from
 * preference entries and the shop catalogues, while CheckProperties repairs one that was loaded.
 * The other methods change single members, with sums done in 64 bits and then limited to what 32
 * bits hold. The online collections are optional: changing accessors create a missing one, and
 * const accessors read it as empty. CheckSave turns the process clock into play time through a
 * static that all records share.
 */
#include "foundation/player/player_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/time.h"
#include "foundation/goals/goal_ladder.h"
#include "foundation/localization/sl.h"
#include "foundation/player/shop_catalogue.h"
#include "foundation/preferences/player_pref_bool.h"
#include "foundation/preferences/player_pref_float.h"
#include "foundation/preferences/player_pref_int.h"
#include "foundation/utilities/ks_utilites.h"

namespace {

bool BoughtBefore(const std::string& name) { return PlayerPrefBool(name + " HasBought", false, true).Value(); }

void ImportPurchases(const ShopCatalogue& catalogue, std::vector<std::string>& bought) {
    for (const auto& [name, price] : catalogue) {
        // A price below 1 counts as bought without any entry; a price of 50 needs the "HasBought"
        // one. The search keeps a name that is already in the list from being added twice.
        if ((BoughtBefore(name) || price < 1) && std::find(bought.begin(), bought.end(), name) == bought.end())
            bought.push_back(name);
    }
}

}  // namespace

PlayerData PlayerData::CreateFresh() {
    PlayerData data;
    // A default record has no online collections. Creating them here means CheckProperties does
    // not report a change on their account.
    data._favoriteOnlineLevels.emplace();
    data._myOnlineLevels.emplace();
    data._levelsRates.emplace();

    data._coins = PlayerPrefInt("Coins", 100, true).Value();
    data._goalIndex = PlayerPrefInt("GoalIndex", 0, true).Value();
    data._goalValue = PlayerPrefFloat("GoalValue", 0.0f, true).Value();
    data._playedTime = PlayerPrefInt("PlayedTime", 0, true).Value();

    // These two names are added only on their preference entry, with no price looked at. They come
    // before the catalogues, whose duplicate checks then skip them if listed there too.
    if (BoughtBefore("Level Editor")) data._buyItems.push_back("Level Editor");
    if (BoughtBefore("Manual Mode")) data._buyItems.push_back("Manual Mode");

    for (const auto& [name, price] : ShopCatalogues::Levels()) {
        if ((BoughtBefore(name) || price < 1) &&
            std::find(data._buyItems.begin(), data._buyItems.end(), name) == data._buyItems.end())
            data._buyItems.push_back(name);
        // Outside the purchase test, so a level that is not bought gets a record as well.
        data._levelRecords.emplace(name, PlayerPrefInt(name + " Record", 0, true).Value());
    }
    ImportPurchases(ShopCatalogues::Properties(), data._buyItems);
    ImportPurchases(ShopCatalogues::Vehicles(), data._buyItems);
    ImportPurchases(ShopCatalogues::Dolls(), data._buyItems);

    for (StatisticsName name : AllStatisticsNames()) {
        // The leading :: is needed: inside the class a plain ToString would find the member
        // function, which takes no argument.
        const std::string key(::ToString(name));
        data._statistics.emplace(key, PlayerPrefInt("Statistics: " + key, 0).Value());
    }
    return data;
}

bool PlayerData::GetItemBuyStatus(std::string_view itemName) const {
    return std::find(_buyItems.begin(), _buyItems.end(), itemName) != _buyItems.end();
}

void PlayerData::BuyItem(const std::string& itemName) {
    if (!GetItemBuyStatus(itemName)) _buyItems.push_back(itemName);
}

void PlayerData::AddCoins(std::int64_t amount) {
    // Limiting the amount to 2^40 either way keeps the 64-bit sum from overflowing. It never
    // alters the result, since 2^40 is far beyond the 32-bit range and ends at a limit anyway. A
    // balance of 2147483000 plus 1000 stops at 2147483647, and 50 minus 80 stops at 0.
    const std::int64_t sum = static_cast<std::int64_t>(_coins) + std::clamp<std::int64_t>(amount, -(1LL << 40), 1LL << 40);
    _coins = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t PlayerData::GetLevelRecord(const std::string& levelName) const {
    // Uses find because operator[] would insert an entry and is not available on a const map.
    auto found = _levelRecords.find(levelName);
    return found == _levelRecords.end() ? 0 : found->second;
}

void PlayerData::SetAndSaveLevelRecord(const std::string& levelName, std::int32_t score) {
    _levelRecords[levelName] = score;
}

void PlayerData::RemoveLevelRecord(const std::string& levelName) { _levelRecords.erase(levelName); }

std::int32_t PlayerData::GetStatistics(StatisticsName name) const {
    auto found = _statistics.find(std::string(::ToString(name)));
    return found == _statistics.end() ? 0 : found->second;
}

void PlayerData::SetStatistics(StatisticsName name, std::int32_t value) {
    _statistics[std::string(::ToString(name))] = value;
}

void PlayerData::AddStatistics(StatisticsName name, std::int32_t value) {
    // operator[] creates a missing counter at 0, and the reference lets the sum be written back
    // without a second lookup. A counter of 5 with -8 added ends at 0.
    std::int32_t& counter = _statistics[std::string(::ToString(name))];
    const std::int64_t sum = static_cast<std::int64_t>(counter) + value;
    counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

void PlayerData::AddFavoriteOnlineLevelsIds(std::int32_t id) {
    auto& ids = GetFavoriteOnlineLevelsIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Goes through the non-const getter, so removing from an absent list leaves an empty list behind.
void PlayerData::RemoveFavoriteOnlineLevelId(std::int32_t id) { std::erase(GetFavoriteOnlineLevelsIds(), id); }

// Callers hold the list itself, so an id they push directly skips the duplicate check in
// AddFavoriteOnlineLevelsIds.
std::vector<std::int32_t>& PlayerData::GetFavoriteOnlineLevelsIds() {
    if (!_favoriteOnlineLevels) _favoriteOnlineLevels.emplace();
    return *_favoriteOnlineLevels;
}

namespace {
// A const record cannot create its missing list, so both const getters return this shared empty
// one, which outlives the call.
const std::vector<std::int32_t> NoIds;
}  // namespace

const std::vector<std::int32_t>& PlayerData::GetFavoriteOnlineLevelsIds() const {
    // Both branches are const lvalues of the same type, so the reference binds to a real list and
    // not to a temporary copy.
    return _favoriteOnlineLevels ? *_favoriteOnlineLevels : NoIds;
}

void PlayerData::AddMyOnlineLevelsIds(std::int32_t id) {
    auto& ids = GetMyOnlineLevelsIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void PlayerData::RemoveMyOnlineLevelId(std::int32_t id) { std::erase(GetMyOnlineLevelsIds(), id); }

std::vector<std::int32_t>& PlayerData::GetMyOnlineLevelsIds() {
    if (!_myOnlineLevels) _myOnlineLevels.emplace();
    return *_myOnlineLevels;
}

const std::vector<std::int32_t>& PlayerData::GetMyOnlineLevelsIds() const {
    return _myOnlineLevels ? *_myOnlineLevels : NoIds;
}

void PlayerData::RateOnlineLevel(std::int32_t id, std::uint8_t rating) {
    if (!_levelsRates) _levelsRates.emplace();
    (*_levelsRates)[id] = rating;
}

std::uint8_t PlayerData::GetOnlineLevelRate(std::int32_t id) const {
    // A stored rating of 0 cannot be told apart from no rating through this method.
    if (!_levelsRates) return 0;
    auto found = _levelsRates->find(id);
    return found == _levelsRates->end() ? 0 : found->second;
}

void PlayerData::RemoveOnlineLevelRate(std::int32_t id) {
    // Unlike the two id lists, an absent map stays absent here.
    if (_levelsRates) _levelsRates->erase(id);
}

namespace {

// Sets `value` to `sound` when they differ; true when it did.
template <class V>
bool Mend(V& value, V sound) {
    if (value == sound) return false;
    value = sound;
    return true;
}

}  // namespace

// Every repair runs and the result tells whether at least one was needed. A second call with the
// same ladder finds nothing left to mend and returns false.
bool PlayerData::CheckProperties() {
    bool changed = false;
    if (!_favoriteOnlineLevels) {
        _favoriteOnlineLevels.emplace();
        changed = true;
    }
    if (!_myOnlineLevels) {
        _myOnlineLevels.emplace();
        changed = true;
    }
    if (!_levelsRates) {
        _levelsRates.emplace();
        changed = true;
    }
    // A file that decodes may still hold values no play can reach (edited, or written
    // by a broken version): each is brought to the nearest value the game can use.
    changed |= Mend(_playedTime, std::max<std::int32_t>(_playedTime, 0));
    // The |= operator evaluates Mend whatever changed already holds; a short-circuiting || would
    // skip the later repairs after the first hit.
    changed |= Mend(_coins, std::max<std::int32_t>(_coins, 0));
    // The upper bound is included: on a ladder of 10 goals, 12 becomes 10 and 10 stays.
    changed |= Mend(_goalIndex, std::clamp<std::int32_t>(_goalIndex, 0, GoalLadder::Count()));
    // Compared bit for bit: NaN equals nothing, so it is always replaced.
    const float goalValue = std::isfinite(_goalValue) && _goalValue > 0.0f ? _goalValue : 0.0f;
    // Negative zero fails the "> 0" test too and differs from 0.0 in its bits, so it is rewritten
    // and counts as a change.
    if (std::memcmp(&goalValue, &_goalValue, sizeof goalValue) != 0) {
        _goalValue = goalValue;
        changed = true;
    }
    for (auto& [name, count] : _statistics) changed |= Mend(count, std::max<std::int32_t>(count, 0));
    for (auto& [name, record] : _levelRecords) changed |= Mend(record, std::max<std::int32_t>(record, 0));
    return changed;
}

void PlayerData::CheckSave() {
    const double real = engine::Time::SinceStartup();
    // The upper limit is tested before the cast, because converting a double that does not fit the
    // integer type is undefined.
    const std::int32_t seconds = real >= 2147483647.0 ? std::numeric_limits<std::int32_t>::max()
                                                      : static_cast<std::int32_t>(std::floor(std::max(real, 0.0)));
    // Subtracting whole-second readings loses no fractions over time: calls at 10.9 and 21.2
    // seconds add 10 and 11, which is 21 in total.
    const std::int64_t added = std::max<std::int64_t>(0, static_cast<std::int64_t>(seconds) - _time);
    _playedTime = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(_playedTime) + added, std::numeric_limits<std::int32_t>::max()));
    // Stored even when the clock went back, so counting resumes from the lower reading. As the
    // static is shared, a second record checked within the same second gains nothing.
    _time = seconds;
}

std::string PlayerData::ToString() const {
    // Integer division drops the started minute: 119 seconds show as 1.
    return KSUtilites::ToFormat(Sl::GetValue("PlayerData"), _playedTime / 60, _coins);
}
