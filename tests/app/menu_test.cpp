// The menu as a player meets it: headless from a fresh data folder, every screen
// opened by taps injected at the buttons' places on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/customization_screen.h"
#include "app/game_types.h"
#include "app/levels_screen.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/statistics_screen.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/app/app_fixture.h"
#include "ui/console/console.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/list_field.h"
#include "ui/widgets/my_button.h"

namespace {

using apptest::Store;

class MenuTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        MainMenu::ResetFirstTime();
        engine::HostOptions options;
        options.headless = true;
        options.width = 1920;
        options.height = 1080;
        // FLING_MENU_SIZE=WIDTHxHEIGHT and FLING_MENU_LANGUAGE=ru for the screenshots.
        if (const char* size = std::getenv("FLING_MENU_SIZE")) std::sscanf(size, "%dx%d", &options.width, &options.height);
        if (const char* language = std::getenv("FLING_MENU_LANGUAGE")) setenv("LANGUAGE", language, 1);
        if (Shots()) options.screenshot = "enabled";
        _host = std::make_unique<engine::Host>(options);
        engine::EventSystem::Reset();
        RegisterGameTypes();
    }
    void TearDown() override {
        _host.reset();
        engine::EventSystem::Reset();
        AppTest::TearDown();
    }
    // FLING_MENU_SCREENSHOTS=folder writes a picture of every screen there.
    static const char* Shots() { return std::getenv("FLING_MENU_SCREENSHOTS"); }
    void Shot(const std::string& name) {
        if (!Shots()) return;
        _host->StepFrame(1.0 / 60.0);
        const char* size = std::getenv("FLING_MENU_SIZE");
        const char* language = std::getenv("FLING_MENU_LANGUAGE");
        const std::string suffix = std::string(language ? std::string("-") + language : "") + "-" + (size ? size : "1920x1080");
        _host->SaveScreenshot((std::filesystem::path(Shots()) / (name + suffix + ".png")).string());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _host->StepFrame(1.0 / 60.0);
    }
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A press and release at the middle of the element, as a finger would.
    void Tap(engine::Component* element) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->Owner().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->WorldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        const engine::Canvas* canvas = rect->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        const glm::vec2 screen = canvas->WorldToScreen(middle);
        _host->GetInput().InjectPointerMove(screen);
        Frames(1);
        _host->GetInput().InjectPointerDown(screen);
        Frames(1);
        _host->GetInput().InjectPointerUp(screen);
        Frames(2);
    }
    void PressDialog(const std::string& name) {
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponent<MessageBox>())
                for (MyButton* button : root->GetComponentsInChildren<MyButton>())
                    if (button->Owner().Name() == name) Tap(button);
    }
    void WaitForSwitch() {
        Frames(2);
        Until([] { return !ScreenManager::IsShowing(); }, 2.0);
        Frames(30);
    }
    void StartAtTheLogo() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Logo"));
        if (Shots()) {
            Until([] { return false; }, 2.0);
            Shot("logo");
            Until([] { return Loading::IsVisible(); }, 2.0);
            Frames(12);
            Shot("loading");
        }
        ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr; }, 5.0)) << "the logo leads to the menu";
        ASSERT_TRUE(Until([] { return !Loading::IsVisible(); }, 2.0));
        WaitForSwitch();
    }
    MainScreen* Main() { return ScreenManager::Get<MainScreen>(); }
    // The console's action buttons, pressed whether or not the console is open.
    static bool PressConsoleAction(const std::string& name) {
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

    std::unique_ptr<engine::Host> _host;
};

TEST_F(MenuTest, FromTheLogoThroughEveryScreenToALevelAndBack) {
    StartAtTheLogo();
    ASSERT_TRUE(ScreenManager::IsCurrent<MainScreen>());
    const float scale = engine::Time::TimeScale();
    EXPECT_TRUE(scale == MainMenu::BACKGROUND_TIME_SCALE || scale <= 1.0f) << "fast until the first hit: " << scale;
    Shot("main");

    // Customisation: the next background colour is stored and paints the menu at once.
    MainScreen* main = Main();
    Tap(main->_optionsButton.Get());
    Frames(30);
    ASSERT_TRUE(main->_optionsButtonsTransform->Owner().ActiveSelf()) << "the options panel folded open";
    Shot("main-options");
    Tap(main->_customizationButton.Get());
    WaitForSwitch();
    ASSERT_TRUE(ScreenManager::IsCurrent<CustomizationScreen>());
    auto* custom = ScreenManager::Get<CustomizationScreen>();
    Shot("customization");
    Tap(custom->_backGroundField->Owner().GetTransform().Find("Next")->Object().GetComponent<MyButton>());
    EXPECT_EQ(App::GetDeviceData()->BackGroundColor.Value(), 1);
    EXPECT_EQ(custom->_camera->BackgroundColor, App::BackGroundColors()[1]);
    EXPECT_EQ(custom->_backGround->Tint, App::BackGroundColors()[1]);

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
    for (const auto& tile : levels->Panel()->Elements())
        if (tile && tile->IsLocked()) {
            locked = tile.Get();
            break;
        }
    ASSERT_NE(locked, nullptr);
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
    EXPECT_FALSE(locked->IsLocked());
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Menu") << "a purchase does not start the level";

    // The bought level starts at the next tap, and the run comes back to the menu.
    Until([] { return !MessageBox::IsVisible(); }, 2.0);
    Tap(locked);
    ASSERT_TRUE(Until([] { return engine::SceneManager::ActiveScene() == "Game"; }, 3.0));
    EXPECT_EQ(App::CurrentLevelName, name);
    EXPECT_EQ(App::CustomLevel, nullptr);
    Until([] { return !Loading::IsVisible(); }, 3.0);
    Frames(60);
    Loading::Load("Menu");
    ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr && !Loading::IsVisible(); }, 4.0));
    EXPECT_FALSE(MainMenu::IsFirstTime());
}

TEST_F(MenuTest, SwitchesFeedTheHiddenCodeOnce) {
    StartAtTheLogo();
    MainScreen* main = Main();
    Tap(main->_optionsButton.Get());
    Frames(30);
    const bool sound = App::GetDeviceData()->Sound.Value();
    for (char digit : main->_cheatValue) Tap(digit == '1' ? main->_slowmoButton.Get() : main->_soundButton.Get());
    EXPECT_EQ(Store::Cached()->Coins(), 1000000);
    Frames(30);
    EXPECT_TRUE(MessageBox::IsVisible());
    Store::Save([](PlayerData& data) { data.SetCoins(5); });
    PressDialog("Ok");
    Frames(30);
    Tap(main->_soundButton.Get());  // the seventeenth press
    EXPECT_EQ(Store::Cached()->Coins(), 5);
    EXPECT_EQ(main->CheatBits().size(), 17u);
    const int soundPresses = static_cast<int>(std::count(main->_cheatValue.begin(), main->_cheatValue.end(), '0')) + 1;
    EXPECT_EQ(App::GetDeviceData()->Sound.Value(), soundPresses % 2 ? !sound : sound);
}

TEST_F(MenuTest, OptionsFoldIgnoresClicksWhileMoving) {
    StartAtTheLogo();
    MainScreen* main = Main();
    Tap(main->_optionsButton.Get());
    Tap(main->_optionsButton.Get());  // during the 0.35 s fold
    Frames(40);
    EXPECT_TRUE(main->_optionsButtonsTransform->Owner().ActiveSelf());
    Tap(main->_optionsButton.Get());
    Frames(40);
    EXPECT_FALSE(main->_optionsButtonsTransform->Owner().ActiveSelf());
}

TEST_F(MenuTest, StatisticsShowTheStoredCounters) {
    App::Init();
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
    for (engine::TextLabel* label : stats->Owner().GetComponentsInChildren<engine::TextLabel>())
        if (label->GetTransform().ChildCount() > 0)
            if (auto* value = label->GetTransform().GetChild(0)->Object().GetComponent<engine::TextLabel>())
                rows[label->Text] = value->Text;
    EXPECT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows["Total flingouts"], "12");
    EXPECT_EQ(rows["Max speed"], "87");
    EXPECT_EQ(rows["Total dismemberments"], "0");
}

TEST_F(MenuTest, DebugGoalStepsStayOnTheLadder) {
    StartAtTheLogo();
    const int last = static_cast<int>(App::Goals().size()) - 1;
    struct Case {
        int from;
        const char* action;
        int to;
    };
    for (const Case c : {Case{0, "-1 goal", 0}, Case{5, "-1 goal", 4}, Case{5, "+1 goal", 6},
                         Case{last, "+1 goal", last}}) {
        Store::Save([&](PlayerData& data) {
            data.SetGoalIndex(c.from);
            data.SetGoalValue(3.0f);
        });
        ASSERT_TRUE(PressConsoleAction(c.action)) << c.action;
        EXPECT_EQ(Store::Cached()->GoalIndex(), c.to) << c.action << " from " << c.from;
        EXPECT_EQ(Store::Cached()->GoalValue(), 0.0f);
    }
}

}  // namespace
