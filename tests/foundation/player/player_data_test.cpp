/*
 * Covers the player's record from creation to disk: a fresh record, its import from older
 * preference entries, the rules of its lists and counters, the repair of values out of range and
 * the count of played time. PlayerData can be used alone, or as the record shared through
 * BaseGameData, where Init loads it, Cached gives read access, Save applies a change and
 * FinishWrites waits for the disk. GameDataService reads and writes the file directly, so tests
 * use it to plant a bad file or to see what was really stored. Fresh records depend on the shop
 * catalogues, which the fixture fills first.
 */
#include "foundation/player/player_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <type_traits>

#include "engine/base/preferences.h"
#include "engine/core/time.h"
#include "foundation/game_data/game_data_service.h"
#include "foundation/goals/goal_ladder.h"
#include "foundation/localization/sl.h"
#include "foundation/player/shop_catalogue.h"
#include "foundation/preferences/base_player_pref.h"
#include "foundation/preferences/player_pref_bool.h"
#include "foundation/preferences/player_pref_float.h"
#include "foundation/preferences/player_pref_int.h"
#include "tests/foundation/data_folder_fixture.h"
#include "tests/foundation/log_capture.h"

namespace {

// Sets a stored member the record offers no setter for, as a file written elsewhere may.
template <class V>
void SetStored(PlayerData& data, std::string_view member, V value) {
    // NrbfMap hands over each stored member with its name. The type test is made at compile time,
    // so that the assignment is not even compiled for a member of another type. A name that does
    // not exist, or exists with a type other than V, changes nothing and gives no sign, so the
    // value's type must match the member exactly.
    auto set = [&](std::string_view name, auto& field, auto&&...) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, V>)
            if (name == member) field = value;
    };
    // Goes through the same member map that names the record's stored fields, so the name passed
    // in is the stored one.
    PlayerData::NrbfMap(data, set);
}

class PlayerDataTest : public foundationtest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // A price of zero or less means owned from the start: the names with "Free" are expected
        // in a fresh record, the car at -3 included, and those with "Dear" are not, down to the
        // doll at 1.
        ShopCatalogues::Levels().Add("Free Level", 0);
        ShopCatalogues::Levels().Add("Dear Level", 500);
        ShopCatalogues::Properties().Add("Free Prop", 0);
        ShopCatalogues::Properties().Add("Dear Prop", 1000);
        ShopCatalogues::Vehicles().Add("Free Car", -3);
        ShopCatalogues::Dolls().Add("Free Doll", 0);
        ShopCatalogues::Dolls().Add("Dear Doll", 1);
    }
};

TEST_F(PlayerDataTest, FreshRecordOnAnEmptyStore) {
    PlayerData data = PlayerData::CreateFresh();
    EXPECT_EQ(data.Coins(), 100);
    EXPECT_EQ(data.GoalIndex(), 0);
    EXPECT_EQ(data.GoalValue(), 0.0f);
    EXPECT_EQ(data.PlayedTime(), 0);
    EXPECT_EQ(data.BuyItems(), (std::vector<std::string>{"Free Level", "Free Prop", "Free Car", "Free Doll"}));
    // Both levels get a record of 0, bought or not; props, vehicles and dolls get none.
    EXPECT_EQ(data.LevelRecords(), (std::map<std::string, std::int32_t>{{"Free Level", 0}, {"Dear Level", 0}}));
    EXPECT_EQ(data.Statistics().size(), 15u);
    for (const auto& [name, value] : data.Statistics()) EXPECT_EQ(value, 0) << name;
    EXPECT_TRUE(data.HasOnlineCollections());
    // False means that the check found nothing to add or correct, so a fresh record is complete as
    // created.
    EXPECT_FALSE(data.CheckProperties());
}

TEST_F(PlayerDataTest, FreshRecordImportsTheScrambledEntries) {
    // The last argument selects a scrambled entry. The statistics entry further down is written
    // without it, so the import has to read both kinds.
    PlayerPrefInt("Coins", 0, true).SetValue(4321);
    PlayerPrefInt("GoalIndex", 0, true).SetValue(12);
    PlayerPrefFloat("GoalValue", 0, true).SetValue(2.5f);
    PlayerPrefInt("PlayedTime", 0, true).SetValue(3600);
    // Ownership is one flag per item under the item's name plus " HasBought"; level records
    // likewise use the name plus " Record". The names here must match the catalogue names of the
    // fixture.
    PlayerPrefBool("Dear Prop HasBought", false, true).SetValue(true);
    PlayerPrefBool("Manual Mode HasBought", false, true).SetValue(true);
    PlayerPrefBool("Level Editor HasBought", false, true).SetValue(true);
    PlayerPrefInt("Dear Level Record", 0, true).SetValue(880);
    PlayerPrefInt("Statistics: BestScore", 0).SetValue(990);
    // A plain entry under a scrambled name's plain form is not an import source.
    engine::Preferences::SetInt("Dear Doll HasBought", 1);

    PlayerData data = PlayerData::CreateFresh();
    EXPECT_EQ(data.Coins(), 4321);
    EXPECT_EQ(data.GoalIndex(), 12);
    EXPECT_EQ(data.GoalValue(), 2.5f);
    EXPECT_EQ(data.PlayedTime(), 3600);
    // Level Editor and Manual Mode lead the list although their flags were set in the other order.
    // The rest follows the catalogues, levels, props, vehicles, dolls, with the bought prop in its
    // catalogue place and not at the end.
    EXPECT_EQ(data.BuyItems(), (std::vector<std::string>{"Level Editor", "Manual Mode", "Free Level", "Free Prop",
                                                         "Dear Prop", "Free Car", "Free Doll"}));
    EXPECT_EQ(data.GetLevelRecord("Dear Level"), 880);
    EXPECT_EQ(data.GetStatistics(StatisticsName::BestScore), 990);
    // The import only reads.
    EXPECT_FALSE(engine::Preferences::HasKey("Coins"));
    EXPECT_TRUE(engine::Preferences::HasKey("PU1uYnA5MlE="));
}

TEST_F(PlayerDataTest, ListsKeepOneEntryPerItem) {
    PlayerData data = PlayerData::CreateFresh();
    data.BuyItem("Jeep");
    data.BuyItem("Jeep");
    data.AddFavoriteOnlineLevelsIds(5);
    data.AddFavoriteOnlineLevelsIds(5);
    data.AddMyOnlineLevelsIds(6);
    data.AddMyOnlineLevelsIds(6);
    EXPECT_EQ(std::count(data.BuyItems().begin(), data.BuyItems().end(), "Jeep"), 1);
    EXPECT_EQ(data.GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{5});
    EXPECT_EQ(data.GetMyOnlineLevelsIds(), std::vector<std::int32_t>{6});
    data.GetFavoriteOnlineLevelsIds().push_back(9);  // the list itself
    data.RemoveFavoriteOnlineLevelId(5);
    data.RemoveMyOnlineLevelId(6);
    // 5 was added and removed and 9 was pushed straight into the list, so 9 remains only if the
    // getter returned a reference.
    EXPECT_EQ(data.GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{9});
    EXPECT_TRUE(data.GetMyOnlineLevelsIds().empty());
}

TEST_F(PlayerDataTest, RecordsRatingsAndCounters) {
    PlayerData data = PlayerData::CreateFresh();
    data.SetAndSaveLevelRecord("Dear Level", 900);
    data.SetAndSaveLevelRecord("Dear Level", 100);  // lower replaces higher
    data.SetAndSaveLevelRecord("CustomMine", 5);
    EXPECT_EQ(data.GetLevelRecord("Dear Level"), 100);
    EXPECT_EQ(data.GetLevelRecord("CustomMine"), 5);
    data.RemoveLevelRecord("CustomMine");
    // A missing record reads as 0, so a removed level and one with a record of 0 look the same to
    // the caller. Ratings behave alike.
    EXPECT_EQ(data.GetLevelRecord("CustomMine"), 0);

    data.RateOnlineLevel(7, 4);
    // A second rating for the same level replaces the first instead of being added to it or
    // ignored.
    data.RateOnlineLevel(7, 5);
    EXPECT_EQ(data.GetOnlineLevelRate(7), 5);
    EXPECT_EQ(data.GetOnlineLevelRate(8), 0);
    data.RemoveOnlineLevelRate(7);
    EXPECT_EQ(data.GetOnlineLevelRate(7), 0);

    data.SetStatistics(StatisticsName::MaxSpeed, 33);
    EXPECT_EQ(data.GetStatistics(StatisticsName::MaxSpeed), 33);
}

TEST_F(PlayerDataTest, AddStatisticsStaysWithinZeroAndIntMax) {
    struct Row {
        std::int32_t start, add, expected;
    };
    // The sum is held between 0 and the highest int. 2147483000 + 1000 would be 2147484000, past
    // the limit of 2147483647, so the limit is stored; 5 - 10 gives 0. The sum must not be formed
    // in plain int, where overflow is undefined behaviour and could not be tested for afterwards.
    const Row rows[] = {
        {5, 3, 8},
        {5, -10, 0},
        {2147483000, 1000, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {0, -2147483647 - 1, 0},
        {10, -10, 0},
    };
    for (const auto& row : rows) {
        PlayerData data = PlayerData::CreateFresh();
        data.SetStatistics(StatisticsName::FlipsCount, row.start);
        data.AddStatistics(StatisticsName::FlipsCount, row.add);
        EXPECT_EQ(data.GetStatistics(StatisticsName::FlipsCount), row.expected) << row.start << " + " << row.add;
    }
    PlayerData empty;
    empty.AddStatistics(StatisticsName::AirTime, 4);  // a missing counter starts at 0
    EXPECT_EQ(empty.GetStatistics(StatisticsName::AirTime), 4);
}

TEST_F(PlayerDataTest, CheckPropertiesCreatesOnlyMissingCollections) {
    PlayerData old;  // as decoded from an older file
    EXPECT_FALSE(old.HasOnlineCollections());
    // True reports that the record was changed, here by creating the missing collections. The
    // second call finds them there and returns false.
    EXPECT_TRUE(old.CheckProperties());
    EXPECT_TRUE(old.HasOnlineCollections());
    EXPECT_FALSE(old.CheckProperties());
}

TEST_F(PlayerDataTest, HostileValuesOfAWellFormedFileAreBroughtIntoTheirRanges) {
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // Count is one past the last goal and stands for a finished ladder, so a goal index that is
    // too high comes down to Count and not to the last goal.
    const std::int32_t goals = GoalLadder::Count();
    // One damaged value at a time: spoil puts it into a sound record, and check tells what it must
    // have become, first in memory and then in the file.
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> spoil;
        std::function<void(const PlayerData&)> check;
    };
    // Bad progress falls back to 0. NaN needs a test of its own, as any ordering comparison with
    // it is false and a plain "less than zero" would let it through; infinity is likewise above
    // zero but no usable progress.
    const std::vector<Case> cases = {
        {"coins at the bottom of the range", [](PlayerData& d) { d.SetCoins(Min); },
         [](const PlayerData& d) { EXPECT_EQ(d.Coins(), 0); }},
        {"negative coins", [](PlayerData& d) { d.SetCoins(-2); }, [](const PlayerData& d) { EXPECT_EQ(d.Coins(), 0); }},
        {"negative play time", [](PlayerData& d) { SetStored<std::int32_t>(d, "PlayedTime", -3600); },
         [](const PlayerData& d) { EXPECT_EQ(d.PlayedTime(), 0); }},
        {"goal index below the ladder", [](PlayerData& d) { d.SetGoalIndex(-1); },
         [](const PlayerData& d) { EXPECT_EQ(d.GoalIndex(), 0); }},
        {"goal index past the ladder", [](PlayerData& d) { d.SetGoalIndex(Max); },
         [goals](const PlayerData& d) { EXPECT_EQ(d.GoalIndex(), goals); }},
        {"NaN progress", [](PlayerData& d) { d.SetGoalValue(std::numeric_limits<float>::quiet_NaN()); },
         [](const PlayerData& d) { EXPECT_EQ(d.GoalValue(), 0.0f); }},
        {"infinite progress", [](PlayerData& d) { d.SetGoalValue(std::numeric_limits<float>::infinity()); },
         [](const PlayerData& d) { EXPECT_EQ(d.GoalValue(), 0.0f); }},
        {"negative progress", [](PlayerData& d) { d.SetGoalValue(-7.5f); },
         [](const PlayerData& d) { EXPECT_EQ(d.GoalValue(), 0.0f); }},
        {"negative counter", [](PlayerData& d) { d.SetStatistics(StatisticsName::BrokenBones, Min); },
         [](const PlayerData& d) { EXPECT_EQ(d.GetStatistics(StatisticsName::BrokenBones), 0); }},
        {"negative level record", [](PlayerData& d) { d.SetAndSaveLevelRecord("Dear Level", -40); },
         [](const PlayerData& d) { EXPECT_EQ(d.GetLevelRecord("Dear Level"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so the stores are closed before the next case writes that
        // file and opens it again.
        CloseStores();
        PlayerData hostile = PlayerData::CreateFresh();
        // Sound values go in first and spoil then overwrites one of them, so that a repair that
        // wiped the whole record would show in the flips counter below.
        hostile.SetCoins(250);
        hostile.SetGoalIndex(3);
        hostile.SetGoalValue(1.5f);
        hostile.SetStatistics(StatisticsName::FlipsCount, 12);
        c.spoil(hostile);
        // Written through GameDataService and not through the shared record, so that it is Init
        // that meets the bad value in the file.
        ASSERT_TRUE(GameDataService::SaveData(&hostile, "player.gd"));

        BaseGameData<PlayerData>::Init("player.gd", nullptr);
        const auto cached = BaseGameData<PlayerData>::Cached();
        ASSERT_TRUE(cached);
        c.check(*cached);
        // The sound values and the rest of the record are what the file holds now.
        BaseGameData<PlayerData>::FinishWrites();
        // Read after FinishWrites, because until the repaired record is on disk the file may still
        // hold the spoiled one.
        const auto stored = GameDataService::LoadData<PlayerData>("player.gd");
        ASSERT_TRUE(stored);
        c.check(*stored);
        EXPECT_EQ(stored->GetStatistics(StatisticsName::FlipsCount), 12);
        // Compares whole records, so a repair made in memory but not stored, or the reverse, fails
        // here even for members that check does not look at.
        EXPECT_EQ(*stored, *cached);
    }
}

TEST_F(PlayerDataTest, ValuesInTheirRangesLeaveTheRecordAsItIs) {
    PlayerData data = PlayerData::CreateFresh();
    data.SetCoins(std::numeric_limits<std::int32_t>::max());
    // The top ends of the ranges belong to them: neither this index nor the highest int for coins
    // may be taken for damage, or a finished player would lose progress at each load.
    data.SetGoalIndex(GoalLadder::Count());  // every goal done
    data.SetGoalValue(0.0f);
    data.SetStatistics(StatisticsName::BestScore, std::numeric_limits<std::int32_t>::max());
    const PlayerData before = data;
    EXPECT_FALSE(data.CheckProperties());
    EXPECT_EQ(data, before);
}

TEST_F(PlayerDataTest, CheckSaveAddsRealSecondsSinceThePreviousSave) {
    PlayerData data = PlayerData::CreateFresh();
    // 150 steps of 1/60 s make 2.5 s, counted as 2 whole seconds. The 60 steps below bring the
    // clock to 3.5 s and the total to 3.
    Step(150, 1.0 / 60.0);  // 2.5 s
    data.CheckSave();
    EXPECT_EQ(data.PlayedTime(), 2);
    Step(60, 1.0 / 60.0);  // 3.5 s in all
    data.CheckSave();
    EXPECT_EQ(data.PlayedTime(), 3);
    // The clock falls from 3.5 s to its start, so the time since the last save comes out negative;
    // the total must stay at 3 and not shrink.
    engine::Time::Driver::Reset();  // a clock that goes back adds nothing
    data.CheckSave();
    EXPECT_EQ(data.PlayedTime(), 3);
}

TEST_F(PlayerDataTest, CheckSaveCountsStartUpAndLongFramesInFull) {
    double clock = 1.6;  // loading took this long before the first frame
    engine::Time::Driver::SetStartupClock([&clock] { return clock; });
    PlayerData data = PlayerData::CreateFresh();
    data.CheckSave();
    EXPECT_EQ(data.PlayedTime(), 1);
    // The clock now stands at 5.6 s and the total becomes 5. Adding up the frame times the loop
    // allows would give only 0.25 s for this step, so played time has to come from the real clock.
    clock += 4.0;
    Step(1, 4.0);  // one long frame: the loop counts only 0.25 s of it
    data.CheckSave();
    EXPECT_EQ(data.PlayedTime(), 5);
    // The earlier lambda holds a reference to the local clock variable. Left in place, it would
    // read that variable after the test has returned.
    engine::Time::Driver::SetStartupClock([] { return engine::Time::RealTime(); });
}

TEST_F(PlayerDataTest, OnlineListsReadThroughTheSharedRecord) {
    BaseGameData<PlayerData>::Init("player.gd", nullptr);
    // Changes to the shared record are made inside the callback; Cached hands out a pointer to
    // const, so readers cannot alter the record behind the store's back.
    BaseGameData<PlayerData>::Save([](PlayerData& data) {
        data.AddFavoriteOnlineLevelsIds(12);
        data.AddMyOnlineLevelsIds(40);
        data.AddMyOnlineLevelsIds(41);
    });
    const std::shared_ptr<const PlayerData> shared = BaseGameData<PlayerData>::Cached();
    EXPECT_EQ(shared->GetFavoriteOnlineLevelsIds(), std::vector<std::int32_t>{12});
    EXPECT_EQ(shared->GetMyOnlineLevelsIds(), (std::vector<std::int32_t>{40, 41}));
    // Const, so the getters cannot create the missing lists as a writable record's could; they
    // have to give an empty list instead.
    const PlayerData old;  // an older record without the lists reads as empty
    EXPECT_TRUE(old.GetFavoriteOnlineLevelsIds().empty());
    EXPECT_TRUE(old.GetMyOnlineLevelsIds().empty());
}

TEST_F(PlayerDataTest, AFileDamagedWhileRunningIsKeptAsideAtTheNextSave) {
    foundationtest::LogCapture log;
    BaseGameData<PlayerData>::Init("player.gd", nullptr);
    BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetCoins(777); });
    BaseGameData<PlayerData>::FinishWrites();  // the save is on disk when the file is damaged
    // The store still has the good record in memory, while the file no longer decodes. The next
    // save has to notice this before it writes.
    engine::Files::WriteText("player.gd", "garbage");
    BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetGoalIndex(3); });
    std::vector<std::string> aside;
    // The name of the kept file goes on after this prefix, so the folder is searched for names
    // that start with it; rfind from position 0 matches at the start alone.
    for (const auto& file : engine::Files::ListFiles(""))
        if (file.rfind("player.gd.unreadable-", 0) == 0) aside.push_back(file);
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept, not written over";
    EXPECT_EQ(engine::Files::ReadText(aside[0]), "garbage");
    const auto loaded = GameDataService::LoadData<PlayerData>("player.gd");
    ASSERT_TRUE(loaded);
    // The coins were saved before the damage and the goal index after it. Finding both shows that
    // the whole record was written from memory and nothing was taken from the damaged file.
    EXPECT_EQ(loaded->Coins(), 777);
    EXPECT_EQ(loaded->GoalIndex(), 3);
}

TEST_F(PlayerDataTest, ToStringInBothLanguages) {
    PlayerData data = PlayerData::CreateFresh();
    // 119 seconds show as 1 minute: 119 / 60 is cut down, not rounded.
    PlayerPrefInt("PlayedTime", 0, true).SetValue(119);
    PlayerPrefInt("Coins", 0, true).SetValue(250);
    // The preferences are read when a record is created, so the one made above does not see the
    // new values and a second has to be made.
    data = PlayerData::CreateFresh();
    EXPECT_EQ(data.ToString(), "Played time: 1 min, Coins: 250");
    // The same record now gives Russian text, so the pattern is looked up when ToString is called
    // and not kept in the record.
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(data.ToString(), "Время игры: 1 мин, Монеты: 250");
}

}  // namespace
