/*
 * Drives the screen manager through its static calls and checks which screens are active, which
 * one is current and when the manager is busy. Screens are built under an inactive root, then the
 * manager is added and the root activated. The steps of a switch return waits in seconds, and the
 * manager refuses new requests until they have passed. Tests therefore advance time to just before
 * and just after a wait. Warnings are counted from the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/ui/tween/tl_fixture.h"
#include "ui/screens/my_screen.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/my_button.h"

namespace {

using engine::GameObject;

/// A plain screen whose steps ask for a chosen wait.
struct WaitingScreen : BaseScreen {
    // Show and Hide return these as the seconds the manager has to wait; with the default 0 a
    // switch is done within the call.
    float showWait = 0.0f;
    float hideWait = 0.0f;
    int shows = 0;
    int hides = 0;
    float Show(const std::any& data) override {
        ++shows;
        BaseScreen::Show(data);
        return showWait;
    }
    float Hide() override {
        ++hides;
        BaseScreen::Hide();
        return hideWait;
    }
};
struct OtherScreen : BaseScreen {};
struct MainScreen : MyScreen {};
// Exists to show that a lookup for MainScreen does not accept a subclass.
struct DerivedMainScreen : MainScreen {};
struct LevelsScreen : MyScreen {
    /// Points the show-screen button at `target`.
    void Wire(MyButton* button, BaseScreen* target) {
        _showScreenButton = button;
        _screenToShow = target;
    }
};

// The 0.3 s here and the 0.25 s below set the lengths of the Run calls in the tests with MyScreen
// screens.
constexpr const char* kShow =
    R"({ "name": "ScreenShow", "isGeneric": false, "actionType": "Fade", "tweenType": "From", "fromFloat": 0,
         "time": 0.3 })";
constexpr const char* kHide =
    R"({ "name": "ScreenHide", "isGeneric": false, "actionType": "Fade", "tweenType": "To", "toFloat": 0,
         "time": 0.25, "resetOnComplete": true })";

class ScreenManagerTest : public tltest::TLTest {
protected:
    void SetUp() override {
        TLTest::SetUp();
        UsePresets(std::string(kShow) + "," + kHide);
        root = GameObject::Create("menu");
        // Kept inactive until StartManager, so that all screens are in place before anything under
        // the root becomes active.
        root->SetActive(false);
    }

    template <class T>
    T* AddScreen(const std::string& name) {
        GameObject* object = GameObject::Create(name, root);
        // The canvas group comes before the screen; the fade presets change its alpha, and
        // MyScreen tests read its Interactable flag.
        object->AddComponent<engine::CanvasGroup>();
        return object->AddComponent<T>();
    }
    void StartManager() {
        // Call this after the AddScreen calls: the manager knows the screens under its root, and
        // one created elsewhere is reported as not contained.
        root->AddComponent<ScreenManager>();
        root->SetActive(true);
    }
    int Warnings(const std::string& text) const {
        int count = 0;
        // The whole comparison is evaluated first, so each entry adds 0 or 1; the text must match
        // exactly.
        for (auto& [level, logged] : logs) count += level == engine::LogLevel::Warning && logged == text;
        return count;
    }

    GameObject* root = nullptr;
};

TEST_F(ScreenManagerTest, ScreensStartHiddenAndTheFirstSwitchHasNoScreenToLeave) {
    auto* a = AddScreen<WaitingScreen>("a");
    int hideHooks = 0;
    // Returns a wait above zero, so a wrong call would show up in the counter and could also keep
    // the manager busy.
    auto hook = ScreenManager::AddScreenHide([&](BaseScreen&) { return float(++hideHooks); });
    StartManager();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_EQ(ScreenManager::Current(), nullptr);

    ScreenManager::Show<WaitingScreen>();
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_EQ(hideHooks, 0);
    EXPECT_EQ(ScreenManager::Last(), nullptr);
    EXPECT_FALSE(ScreenManager::IsShowing());  // every step returned 0: done within the call
}

TEST_F(ScreenManagerTest, RequestsWhileASwitchWaitsAreRefusedAndTheCurrentScreenIsANoOp) {
    auto* a = AddScreen<WaitingScreen>("a");
    auto* b = AddScreen<OtherScreen>("b");
    a->showWait = 0.5f;
    StartManager();
    engine::Time::SetTimeScale(0.0f);  // waits are real time

    ScreenManager::Show<WaitingScreen>();
    EXPECT_TRUE(ScreenManager::IsShowing());
    // Both ways to ask, by type and by reference, are refused with one warning each.
    ScreenManager::Show<OtherScreen>();
    ScreenManager::Show(*b, {});
    EXPECT_EQ(Warnings("ScreenManager: is still showing screen"), 2);
    // Nine frames of 0.05 s stop short of the 0.5 s wait; the two frames below bring the total to
    // 0.55 s.
    Run(0.45);
    EXPECT_TRUE(ScreenManager::IsShowing());
    Run(0.1);
    EXPECT_FALSE(ScreenManager::IsShowing());
    // A refused request is dropped, not queued: b stays hidden after the wait has ended.
    EXPECT_FALSE(b->Owner().ActiveSelf());

    ScreenManager::Show<WaitingScreen>();  // already current: nothing, no warning
    EXPECT_FALSE(ScreenManager::IsShowing());
    EXPECT_EQ(a->shows, 1);
    ScreenManager::Show<OtherScreen>();  // accepted at once
    EXPECT_TRUE(b->Owner().ActiveSelf());
    EXPECT_EQ(ScreenManager::Last(), a);
    EXPECT_EQ(a->hides, 1);
}

TEST_F(ScreenManagerTest, MisuseIsLoggedAndChangesNothing) {
    // No manager has been started yet. The three calls leave two warnings, so one of them answers
    // silently.
    ScreenManager::Show<OtherScreen>();
    EXPECT_EQ(ScreenManager::Get<OtherScreen>(), nullptr);
    EXPECT_FALSE(ScreenManager::IsCurrent<OtherScreen>());
    EXPECT_EQ(Warnings("ScreenManager: there is no instance"), 2);

    AddScreen<DerivedMainScreen>("derived");
    // Has no parent, so its screen is outside the manager's root.
    GameObject* stray = GameObject::Create("stray");
    auto* unregistered = stray->AddComponent<OtherScreen>();
    StartManager();
    EXPECT_EQ(ScreenManager::Get<OtherScreen>(), nullptr);
    ScreenManager::Show(*unregistered, {});
    // One warning from Get and one from Show, both naming the screen type.
    EXPECT_EQ(Warnings("ScreenManager: does not contain screen OtherScreen"), 2);
    ScreenManager::Show<DerivedMainScreen>();
    EXPECT_TRUE(ScreenManager::IsCurrent<DerivedMainScreen>());
    EXPECT_FALSE(ScreenManager::IsCurrent<MainScreen>());  // exact type only
}

TEST_F(ScreenManagerTest, HooksRunInOrderTheLastResultCountsAndTheyMayChangeTheHookList) {
    auto* a = AddScreen<WaitingScreen>("a");
    AddScreen<OtherScreen>("b");
    StartManager();
    ScreenManager::Show<WaitingScreen>();
    engine::Time::SetTimeScale(0.0f);

    std::vector<std::string> calls;
    engine::Subscription added;
    // Declared ahead of the first hook, whose lambda captures it by reference and removes it
    // before it could run.
    engine::Subscription second;
    bool leavingToOther = false;
    auto first = ScreenManager::AddScreenHide([&](BaseScreen& screen) {
        calls.push_back("first");
        // The new screen already counts as current while the hooks for the old one run.
        leavingToOther = &screen == a && ScreenManager::IsCurrent<OtherScreen>();
        second.Remove();  // removed during the dispatch: not called any more
        // A hook added during the dispatch has to wait for a later switch, so "added" is missing
        // from the calls below.
        added = ScreenManager::AddScreenHide([&](BaseScreen&) {
            calls.push_back("added");
            return 0.0f;
        });
        // Overruled by the 0.2 returned by the last hook; if 5 s counted, the old screen would
        // still be active after the 0.25 s run below.
        return 5.0f;
    });
    second = ScreenManager::AddScreenHide([&](BaseScreen&) {
        calls.push_back("second");
        return 0.0f;
    });
    auto last = ScreenManager::AddScreenHide([&](BaseScreen&) {
        calls.push_back("last");
        return 0.2f;
    });

    ScreenManager::Show<OtherScreen>();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(leavingToOther);
    EXPECT_TRUE(a->Owner().ActiveSelf());  // waiting 0.2 s before the hide step
    Run(0.25);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(ScreenManager::IsShowing());
}

TEST_F(ScreenManagerTest, AMyScreenKeepsTheManagerBusyForItsShowTweenAndFadesTheOldOneOut) {
    auto* main = AddScreen<MainScreen>("main");
    auto* levels = AddScreen<LevelsScreen>("levels");
    StartManager();
    engine::Time::SetTimeScale(0.0f);

    ScreenManager::Show<MainScreen>();
    EXPECT_TRUE(ScreenManager::IsShowing());
    // The show tween takes 0.3 s: still busy at 0.25 s, free at 0.35 s.
    Run(0.25);
    EXPECT_TRUE(ScreenManager::IsShowing());
    Run(0.1);
    EXPECT_FALSE(ScreenManager::IsShowing());

    ScreenManager::Show<LevelsScreen>();
    auto* mainGroup = main->Owner().GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(main->Owner().ActiveSelf());  // fading out, no longer usable
    EXPECT_FALSE(mainGroup->Interactable);
    // The hide tween takes 0.25 s, so the old screen is deactivated within these 0.3 s.
    Run(0.3);
    EXPECT_FALSE(main->Owner().ActiveSelf());
    EXPECT_TRUE(levels->Owner().ActiveSelf());
}

TEST_F(ScreenManagerTest, AHideWithoutATweenToWaitForEndsAtOnce) {
    struct Case {
        const char* name;
        // Run right after the switch to end the hide tween early; null leaves things as they are.
        std::function<void(GameObject& group)> afterHide;
        bool missingPreset;
    };
    const std::vector<Case> cases = {
        {"missing preset", nullptr, true},
        {"killed tween", [](GameObject& group) { engine::Tweens::Kill(&group); }, false},
        {"finished tween", [](GameObject& group) { engine::Tweens::Complete(&group); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean engine, so the root from SetUp or from the case before
        // cannot be used again and is rebuilt below.
        ResetEngine();
        engine::Tweens::Reset();
        // Only the hide preset is left out, so the main screen can still be shown normally.
        UsePresets(c.missingPreset ? std::string(kShow) : std::string(kShow) + "," + kHide);
        root = GameObject::Create("menu");
        root->SetActive(false);
        auto* main = AddScreen<MainScreen>("main");
        AddScreen<LevelsScreen>("levels");
        StartManager();
        ScreenManager::Show<MainScreen>();
        // Lets the 0.3 s show tween end, so that a tween found on the main screen below can only
        // be the hide tween.
        Run(0.5);
        ScreenManager::Show<LevelsScreen>();
        // Makes sure the case is real: a hide tween runs unless its preset is missing.
        EXPECT_EQ(engine::Tweens::IsTweening(&main->Owner()), !c.missingPreset);
        if (c.afterHide) c.afterHide(main->Owner());
        // Two frames must be enough, as there is no fade left to wait for.
        Step(2);
        EXPECT_FALSE(main->Owner().ActiveSelf());
    }
}

TEST_F(ScreenManagerTest, AScreenShownAgainWhileItFadesOutStaysShown) {
    auto* main = AddScreen<MainScreen>("main");
    // Its steps return 0, so it does not hold up the request to go back to main 0.1 s later.
    auto* other = AddScreen<WaitingScreen>("other");
    StartManager();
    ScreenManager::Show<MainScreen>();
    Run(0.5);
    ScreenManager::Show<WaitingScreen>();  // main fades out over 0.25 s
    Run(0.1);
    ScreenManager::Show<MainScreen>();  // back while the old fade still runs
    // Long enough for the old fade, with 0.15 s to go, and the new 0.3 s one. A completion left
    // over from the old hide would deactivate main or leave it unusable.
    Run(1.0);
    EXPECT_TRUE(main->Owner().ActiveSelf());
    EXPECT_FALSE(other->Owner().ActiveSelf());
    auto* group = main->Owner().GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_TRUE(group->Interactable);
}

TEST_F(ScreenManagerTest, TheShowScreenButtonCarriesOneListenerAfterManyShows) {
    auto* main = AddScreen<MainScreen>("main");
    auto* levels = AddScreen<LevelsScreen>("levels");
    GameObject* buttonObject = GameObject::Create("to main", &levels->Owner());
    buttonObject->AddComponent<engine::Button>();
    auto* button = buttonObject->AddComponent<MyButton>();
    levels->Wire(button, main);
    StartManager();
    for (int round = 0; round < 3; ++round) {
        ScreenManager::Show<LevelsScreen>();
        // Waits out the 0.3 s show tween; without this the next request would be refused, and the
        // warning count at the end would not be 0.
        Run(0.5);
        ScreenManager::Show<MainScreen>();
        Run(0.5);
    }
    ScreenManager::Show<LevelsScreen>();
    Run(0.5);
    // The levels screen has now been shown four times, and each show must not add another
    // listener.
    EXPECT_EQ(button->ClickListenerCount(), 1);
    engine::PointerEventData click;
    button->OnPointerClick(click);
    EXPECT_TRUE(ScreenManager::IsCurrent<MainScreen>());
    EXPECT_EQ(Warnings("ScreenManager: is still showing screen"), 0);
}

}  // namespace
