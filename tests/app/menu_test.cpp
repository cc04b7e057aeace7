// The menu as a player meets it: headless from a fresh data folder, every screen
// opened by taps injected at the buttons' places on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/customization_screen.h"
#include "game/game_types.h"
#include "app/levels_screen.h"
#include "app/tile_visibility.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/statistics_screen.h"
#include "engine/base/preferences.h"
#include "engine/core/scene_manager.h"
#include "gameplay/doll/doll.h"
#include "gameplay/run/game.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/app/hosted_fixture.h"
#include "ui/console/console.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"

namespace {

using apptest::Store;

class MenuTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        // The flag is static and would carry over from an earlier test in the same program.
        MainMenu::ResetFirstTime();
    }
    // Goes through Tap, so the dialog must be laid out on screen. With no button of that name
    // nothing is tapped.
    void PressDialog(const std::string& name) {
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponent<MessageBox>())
                for (MyButton* button : root->GetComponentsInChildren<MyButton>())
                    if (button->Owner().Name() == name) Tap(button);
    }
    // The two frames let the switch begin; without them the wait could end at once because nothing
    // is showing yet. The 30 frames afterwards are half a second.
    void WaitForSwitch() {
        Frames(2);
        Until([] { return !ScreenManager::IsShowing(); }, 2.0);
        Frames(30);
    }
    // Follows the real path from the logo through the loading overlay to the menu, and returns
    // once the first screen has finished appearing.
    void StartAtTheLogo() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Logo"));
        if (WantsShots()) {
            // The condition is never true, so this simply runs 2 seconds, or 120 frames, before
            // the picture.
            Until([] { return false; }, 2.0);
            Shot("logo");
            Until([] { return Loading::IsVisible(); }, 2.0);
            Frames(12);
            Shot("loading");
        }
        // The order of the waits matters: the overlay may be hidden while the logo shows, so its
        // absence means something only once the menu exists.
        ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr; }, 5.0)) << "the logo leads to the menu";
        ASSERT_TRUE(Until([] { return !Loading::IsVisible(); }, 2.0));
        WaitForSwitch();
    }
    // Looked up through the manager on each call, so it belongs to the menu that is loaded at the
    // time.
    MainScreen* Main() { return ScreenManager::Get<MainScreen>(); }
    // The console's action buttons, pressed whether or not the console is open.
    static bool PressConsoleAction(const std::string& name) {
        // Finds the button by its caption, including inactive objects, and reports whether there
        // was one. The click goes straight to the handler because a closed console cannot be
        // tapped.
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponentInChildren<Console>(true))
                for (MyButton* button : root->GetComponentsInChildren<MyButton>(true))
                    if (button->Text() == name) {
                        engine::PointerEventData click;
                        button->OnPointerClick(click);
                        return true;
                    }
        return false;
    }
};

TEST_F(MenuTest, FromTheLogoThroughEveryScreenToALevelAndBack) {
    StartAtTheLogo();
    ASSERT_TRUE(ScreenManager::IsCurrent<MainScreen>());
    const float scale = engine::Time::TimeScale();
    // The doll may or may not have hit something by now, so both the fast scale and any scale up
    // to 1 are accepted.
    EXPECT_TRUE(scale == MainMenu::BACKGROUND_TIME_SCALE || scale <= 1.0f) << "fast until the first hit: " << scale;
    Shot("main");

    // Customisation: the next background colour is stored and paints the menu at once.
    MainScreen* main = Main();
    Tap(main->_optionsButton.Get());
    // Half a second, which is longer than the 0.35 s the panel needs to fold.
    Frames(30);
    ASSERT_TRUE(main->_optionsButtonsTransform->Owner().ActiveSelf()) << "the options panel folded open";
    Shot("main-options");
    Tap(main->_customizationButton.Get());
    WaitForSwitch();
    ASSERT_TRUE(ScreenManager::IsCurrent<CustomizationScreen>());
    auto* custom = ScreenManager::Get<CustomizationScreen>();
    Shot("customization");
    // One step from the first colour leads to index 1, which is then expected in the stored value,
    // the camera and the tinted background.
    Tap(custom->_backGroundField->Owner().GetTransform().Find("Next")->Object().GetComponent<MyButton>());
    EXPECT_EQ(App::GetDeviceData()->BackGroundColor.Value(), 1);
    EXPECT_EQ(custom->_camera->BackgroundColor, App::BackGroundColors()[1]);
    EXPECT_EQ(custom->_backGround->Tint, App::BackGroundColors()[1]);
    // Dropping the values in memory and loading them again proves that the choice reached storage.
    engine::Preferences::Reset();  // what a new process reads back
    engine::Preferences::Load();
    EXPECT_EQ(engine::Preferences::GetInt("BackGroundColor"), 1) << "flushed at once";

    // Back, then the statistics.
    Tap(MainMenu::Instance()->_backButton.Get());
    WaitForSwitch();
    ASSERT_TRUE(ScreenManager::IsCurrent<MainScreen>());
    Tap(main->_statisticsButton.Get());
    WaitForSwitch();
    ASSERT_TRUE(ScreenManager::IsCurrent<StatisticsScreen>());
    Shot("statistics");
    Tap(MainMenu::Instance()->_backButton.Get());
    WaitForSwitch();

    // The levels: the first locked level is bought with the coins the record has now.
    Store::Save([](PlayerData& data) { data.SetCoins(50000); });
    Tap(main->_playButton.Get());
    WaitForSwitch();
    ASSERT_TRUE(ScreenManager::IsCurrent<LevelsScreen>());
    auto* levels = ScreenManager::Get<LevelsScreen>();
    Shot("levels");
    ScrollElement* locked = nullptr;
    // An entry may be empty, so it is checked before it is asked whether it is locked.
    for (const auto& tile : levels->Panel()->Elements())
        if (tile && tile->IsLocked()) {
            locked = tile.Get();
            break;
        }
    ASSERT_NE(locked, nullptr);
    // Name and price are copied now because the tile changes once it is bought.
    const std::string name = locked->Name();
    const int price = locked->Price();
    Tap(locked);
    Frames(30);
    ASSERT_TRUE(MessageBox::IsVisible());
    Shot("levels-buy");
    PressDialog("Ok");
    Frames(30);
    EXPECT_TRUE(Store::Cached()->GetItemBuyStatus(name));
    EXPECT_EQ(Store::Cached()->Coins(), 50000 - price);
    // The same tile unlocks in place, without the screen being opened again, and is tapped once
    // more below.
    EXPECT_FALSE(locked->IsLocked());
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Menu") << "a purchase does not start the level";

    // The bought level starts at the next tap, and the run comes back to the menu.
    Until([] { return !MessageBox::IsVisible(); }, 2.0);
    // The value is set before the scene loads. It is emptied when the launch happens, which is
    // what the wait below looks for.
    Game::LaunchWhenReady = 0.8f;  // the play button pressed as soon as the run is set up
    Tap(locked);
    ASSERT_TRUE(Until([] { return engine::SceneManager::ActiveScene() == "Game"; }, 3.0));
    EXPECT_EQ(App::CurrentLevelName, name);
    // A level from the list is chosen by its name, so no custom level may be set.
    EXPECT_EQ(App::CustomLevel, nullptr);
    ASSERT_TRUE(Until([] { return Game::Instanse() && !Game::LaunchWhenReady; }, 5.0)) << "launched";
    Frames(60);
    Shot("run");
    // An EXPECT, so the way back to the menu is still tried if the run takes longer than 60
    // seconds.
    EXPECT_TRUE(Until([] { return Game::Instanse()->IsCompleted(); }, 60.0)) << "the doll came to rest";
    Shot("run-end");
    Loading::Load("Menu");
    ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr && !Loading::IsVisible(); }, 4.0));
    // The flag stays changed across the run, so the returning menu is not treated as a first
    // visit.
    EXPECT_FALSE(MainMenu::IsFirstTime());
}

// The background run goes at ten times speed until its first hit, then drops to 1 and
// eases to a near standstill within a second; later hits change nothing.
TEST_F(MenuTest, BackgroundRunFreezesAfterItsFirstHit) {
    StartAtTheLogo();
    Doll* doll = MainMenu::Instance()->GetDoll();
    ASSERT_NE(doll, nullptr);
    // The first hit may already have happened on the way from the logo, so the wait is needed only
    // while the fast scale still holds.
    if (engine::Time::TimeScale() == MainMenu::BACKGROUND_TIME_SCALE)
        ASSERT_TRUE(Until([] { return engine::Time::TimeScale() < MainMenu::BACKGROUND_TIME_SCALE; }, 10.0))
            << "the doll never hit anything";
    // 75 frames are 1.25 s, a little more than the slowdown takes.
    Frames(75);
    EXPECT_NEAR(engine::Time::TimeScale(), MainMenu::FROZEN_TIME_SCALE, 1e-3);
    // Raises a second hit by hand. If it counted, the scale would jump back to 1 and be far from
    // frozen two frames later.
    doll->PartHit.Invoke(nullptr, 50);
    Frames(2);
    EXPECT_NEAR(engine::Time::TimeScale(), MainMenu::FROZEN_TIME_SCALE, 1e-3);
}

// The coins of a purchase are those of the record at the moment of buying, not the
// counter's copy from when the screen opened.
TEST_F(MenuTest, PurchaseReadsTheCoinsOfTheMoment) {
    // The record has to be loaded before Store::Save can change it, so Init runs ahead of the logo
    // here.
    App::Init();
    Store::Save([](PlayerData& data) { data.SetCoins(50000); });
    StartAtTheLogo();
    Tap(Main()->_playButton.Get());
    WaitForSwitch();
    auto* levels = ScreenManager::Get<LevelsScreen>();
    std::vector<ScrollElement*> locked;
    for (const auto& tile : levels->Panel()->Elements())
        if (tile && tile->IsLocked()) locked.push_back(tile.Get());
    ASSERT_GE(locked.size(), 2u);
    // The screen is already open with 50000 coins. Paying from that copy would leave 50000 less
    // the price; paying from the record leaves 7.
    Store::Save([&](PlayerData& data) { data.SetCoins(locked[0]->Price() + 7); });  // spent elsewhere meanwhile
    Tap(locked[0]);
    Frames(30);
    PressDialog("Ok");
    Frames(30);
    EXPECT_EQ(Store::Cached()->Coins(), 7);
    EXPECT_TRUE(Store::Cached()->GetItemBuyStatus(locked[0]->Name()));
    Until([] { return !MessageBox::IsVisible(); }, 2.0);
    // The counter still showed enough for the second level; the record does not.
    EXPECT_FALSE(levels->BuyLevel(*locked[1]));
    // The refused purchase takes nothing: the coins stay at 7 and the tile stays locked.
    EXPECT_EQ(Store::Cached()->Coins(), 7);
    EXPECT_TRUE(locked[1]->IsLocked());
}

// The white backdrop and the back button come in when the player leaves the main screen,
// stay put while going from one screen to another, and go once back on the main screen.
TEST_F(MenuTest, BackdropAndBackButtonStandOnlyAwayFromTheMainScreen) {
    StartAtTheLogo();
    MainMenu* menu = MainMenu::Instance();
    engine::GameObject* backdrop = menu->_whiteBack.Get();
    ASSERT_TRUE(backdrop && menu->_backButton);
    engine::GameObject* back = &menu->_backButton->Owner();
    EXPECT_FALSE(backdrop->ActiveSelf());
    EXPECT_FALSE(back->ActiveSelf());

    struct Switch {
        const char* to;
        bool shown;
        bool sliding;  // the back button slides in anew just after the switch
    } switches[] = {{"statistics", true, true}, {"levels", true, false}, {"main", false, false}, {"levels", true, true}};
    std::optional<float> place;  // the back button's x once it stands
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.to);
        const std::string to = s.to;
        if (to == "statistics") ScreenManager::Show<StatisticsScreen>();
        if (to == "levels") ScreenManager::Show<LevelsScreen>();
        if (to == "main") Tap(menu->_backButton.Get());
        Frames(2);
        const float early = back->GetTransform().LocalPosition().x;
        if (to != "main") {
            EXPECT_TRUE(backdrop->ActiveSelf());
            EXPECT_TRUE(back->ActiveSelf());
        }
        WaitForSwitch();
        EXPECT_EQ(backdrop->ActiveSelf(), s.shown);
        EXPECT_EQ(back->ActiveSelf(), s.shown);
        const float settled = back->GetTransform().LocalPosition().x;
        if (to != "main") {
            EXPECT_EQ(early < settled - 50.0f, s.sliding) << early << " then " << settled;
        }
        if (!place) place = settled;
        EXPECT_NEAR(settled, *place, 0.5f) << "at its place, shown or hidden";
    }
}

// The main screen's badge counts the levels the player can buy now, read each time the
// screen is shown: it goes once the last affordable level is bought.
TEST_F(MenuTest, LevelsBadgeCountsAffordableLevelsEachTimeTheMainScreenShows) {
    StartAtTheLogo();
    Indicator* badge = Main()->_levelsIndicator.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Value(), 0);
    EXPECT_FALSE(badge->Owner().ActiveSelf()) << "no coins: nothing to buy";

    // Exactly the cheapest locked level is affordable.
    std::int32_t cheapest = -1;
    std::string name;
    for (const auto& [item, price] : App::Levels())
        if (!Store::Cached()->GetItemBuyStatus(item) && (cheapest < 0 || price < cheapest)) {
            cheapest = price;
            name = item;
        }
    ASSERT_GT(cheapest, 0);
    Store::Save([&](PlayerData& data) { data.SetCoins(cheapest); });
    EXPECT_EQ(badge->Value(), 0) << "read when the screen shows, not before";
    Tap(Main()->_playButton.Get());
    WaitForSwitch();
    Tap(MainMenu::Instance()->_backButton.Get());
    WaitForSwitch();
    EXPECT_EQ(badge->Value(), App::GetAvailableLevelsCount());
    EXPECT_EQ(badge->Value(), 1);
    EXPECT_TRUE(badge->Owner().ActiveSelf());

    Tap(Main()->_playButton.Get());
    WaitForSwitch();
    ScrollElement* tile = nullptr;
    for (const auto& t : ScreenManager::Get<LevelsScreen>()->Panel()->Elements())
        if (t && t->Name() == name) tile = t.Get();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(ScreenManager::Get<LevelsScreen>()->BuyLevel(*tile));
    Tap(MainMenu::Instance()->_backButton.Get());
    WaitForSwitch();
    EXPECT_EQ(badge->Value(), 0);
    EXPECT_FALSE(badge->Owner().ActiveSelf()) << "the last affordable level is bought";
}

TEST_F(MenuTest, SwitchesFeedTheHiddenCodeOnce) {
    StartAtTheLogo();
    MainScreen* main = Main();
    // The two switches sit on the options panel, which has to be unfolded before they can be
    // tapped.
    Tap(main->_optionsButton.Get());
    Frames(30);
    const bool sound = App::GetDeviceData()->Sound.Value();
    // Each digit of the code is one press: 1 is the slow-motion switch, anything else the sound
    // switch.
    for (char digit : main->_cheatValue) Tap(digit == '1' ? main->_slowmoButton.Get() : main->_soundButton.Get());
    EXPECT_EQ(Store::Cached()->Coins(), 1000000);
    Frames(30);
    EXPECT_TRUE(MessageBox::IsVisible());
    // Lowered to a value the reward would visibly overwrite, so a second payment cannot go
    // unnoticed.
    Store::Save([](PlayerData& data) { data.SetCoins(5); });
    PressDialog("Ok");
    Frames(30);
    Tap(main->_soundButton.Get());  // the seventeenth press
    EXPECT_EQ(Store::Cached()->Coins(), 5);
    // The presses are still recorded after the code has been used, and the seventeenth must not
    // complete it again.
    EXPECT_EQ(main->CheatBits().size(), 17u);
    // Counts the sound presses of the code plus the extra one. Each press flips the setting, so
    // five would leave it changed and six as it was.
    const int soundPresses = static_cast<int>(std::count(main->_cheatValue.begin(), main->_cheatValue.end(), '0')) + 1;
    EXPECT_EQ(App::GetDeviceData()->Sound.Value(), soundPresses % 2 ? !sound : sound);
}

TEST_F(MenuTest, OptionsFoldIgnoresClicksWhileMoving) {
    StartAtTheLogo();
    MainScreen* main = Main();
    Tap(main->_optionsButton.Get());
    // A tap takes four frames and the fold about 21, so this one lands while the panel is still
    // moving. If it counted, the panel would end up closed.
    Tap(main->_optionsButton.Get());  // during the 0.35 s fold
    Frames(40);
    EXPECT_TRUE(main->_optionsButtonsTransform->Owner().ActiveSelf());
    // With the movement over, the same button works again and closes the panel.
    Tap(main->_optionsButton.Get());
    Frames(40);
    EXPECT_FALSE(main->_optionsButtonsTransform->Owner().ActiveSelf());
}

TEST_F(MenuTest, StatisticsShowTheStoredCounters) {
    App::Init();
    // Stored before the menu loads, so the screen has to read the values from the record.
    Store::Save([](PlayerData& data) {
        data.SetStatistics(StatisticsName::StartsCount, 12);
        data.SetStatistics(StatisticsName::MaxSpeed, 87);
    });
    StartAtTheLogo();
    Tap(Main()->_optionsButton.Get());
    Frames(30);
    Tap(Main()->_statisticsButton.Get());
    WaitForSwitch();
    auto* stats = ScreenManager::Get<StatisticsScreen>();
    std::map<std::string, std::string> rows;
    // A row is a label whose first child is also a label: the parent holds the caption, the child
    // the value. Labels without such a child are skipped.
    for (engine::TextLabel* label : stats->Owner().GetComponentsInChildren<engine::TextLabel>())
        if (label->GetTransform().ChildCount() > 0)
            if (auto* value = label->GetTransform().GetChild(0)->Object().GetComponent<engine::TextLabel>())
                rows[label->Text] = value->Text;
    EXPECT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows["Total flingouts"], "12");
    EXPECT_EQ(rows["Max speed"], "87");
    // A counter that was never set shows as 0 and not as an empty text. A missing caption would
    // give an empty string here and fail the comparison.
    EXPECT_EQ(rows["Total dismemberments"], "0");
}

TEST_F(MenuTest, DebugGoalStepsStayOnTheLadder) {
    StartAtTheLogo();
    // With 330 goals this is index 329, the upper end at which a step forward must stay.
    const int last = static_cast<int>(App::Goals().size()) - 1;
    struct Case {
        int from;
        const char* action;
        int to;
    };
    // Both ends are tried along with a step each way from the middle: 0 stays 0, 5 becomes 4 or 6,
    // and the last stays the last.
    for (const Case c : {Case{0, "-1 goal", 0}, Case{5, "-1 goal", 4}, Case{5, "+1 goal", 6},
                         Case{last, "+1 goal", last}}) {
        // The progress starts at 3 so that its reset to 0 can be seen, also at the ends where the
        // index does not move.
        Store::Save([&](PlayerData& data) {
            data.SetGoalIndex(c.from);
            data.SetGoalValue(3.0f);
        });
        ASSERT_TRUE(PressConsoleAction(c.action)) << c.action;
        EXPECT_EQ(Store::Cached()->GoalIndex(), c.to) << c.action << " from " << c.from;
        EXPECT_EQ(Store::Cached()->GoalValue(), 0.0f);
    }
}

// A level tile stays drawn while any of it is on screen, wherever its pivot is: 40% of
// a left-pivoted tile at the left edge is still seen.
TEST(LevelTileTest, DrawnWhileAnyOfItIsOnScreen) {
    struct Case {
        float x, pivotX;
        bool onScreen;
    };
    const Case cases[] = {
        {-60.0f, 0.0f, true},     // 40 of 100 still in at the left edge
        {-101.0f, 0.0f, false},   // wholly off to the left
        {-40.0f, 0.5f, true},     // centre pivot, 10 still in
        {-51.0f, 0.5f, false},
        {1919.0f, 0.0f, true},    // just in at the right edge
        {1920.0f, 0.0f, false},
        {1960.0f, 0.5f, true},
        {1971.0f, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTileOnScreen(c.x, 100.0f, c.pivotX, 1920.0f), c.onScreen) << c.x << " " << c.pivotX;
}

}  // namespace
