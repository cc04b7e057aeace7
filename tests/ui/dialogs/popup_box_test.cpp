/*
 * Checks the popup that goes away by itself, by letting real time run to just before and just
 * after the moments when it should change. Show displays a popup or queues it; after 3 s, or at a
 * click, it slides out in 0.35 s and the next one follows. PopupBox holds static state, so the
 * fixture restores the default tweens and lets the queue run out after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/popup_box.h"

namespace {

using engine::GameObject;

class PopupBoxTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PopupBox::UseDefaultTweens();
        popup = Make("UI/PopupBox");
        ok = ButtonAt(popup, "Root/Panel/Ok");
        cancel = ButtonAt(popup, "Root/Panel/Cancel");
        panel = &popup->GetTransform().Find("Root/Panel")->Object();
        engine::Time::SetTimeScale(0.0f);  // a paused game: the popup runs on real time
    }
    void TearDown() override {
        Run(10.0);  // let any queued popup run out
        PopupBox::UseDefaultTweens();
        DialogTest::TearDown();
    }
    std::string Text() const { return panel->GetTransform().Find("Text")->Object().GetComponent<engine::TextLabel>()->Text; }

    GameObject* popup = nullptr;
    GameObject* panel = nullptr;
    MyButton* ok = nullptr;
    MyButton* cancel = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PopupBoxTest, APopupHidesItselfAfterItsDurationInRealTimeAtTimeScaleZero) {
    PopupBox::Show(std::nullopt);
    EXPECT_TRUE(PopupBox::IsVisible());
    EXPECT_FALSE(ok->Owner().ActiveSelf());
    EXPECT_FALSE(cancel->Owner().ActiveSelf());
    Run(0.5);
    // The height once the slide-in is over. It is compared later to show that the panel has
    // started to move up.
    float rest = panel->GetTransform().LocalPosition().y;
    // 0.5 + 2.4 = 2.9 s, just short of the 3 s the popup stays.
    Run(2.4);
    EXPECT_TRUE(PopupBox::IsVisible());
    Run(0.2);  // 3 s: the slide-out starts
    EXPECT_TRUE(PopupBox::IsVisible());
    EXPECT_GT(panel->GetTransform().LocalPosition().y, rest);
    // 3.1 + 0.4 = 3.5 s, past the end of the slide at 3.35 s.
    Run(0.4);
    EXPECT_FALSE(PopupBox::IsVisible());
}

TEST_F(PopupBoxTest, OkHidesAtOnceCancelsTheTimerAndRunsTheCallbacksOnce) {
    PopupBox::Show(PopupBoxConfig().SetText("saved").SetOk([this] { calls.push_back("ok"); }).SetOnHide([this] {
        calls.push_back("hide");
    }));
    EXPECT_TRUE(ok->Owner().ActiveSelf());
    EXPECT_FALSE(cancel->Owner().ActiveSelf());
    Run(1.0);
    Click(ok);
    // The second click comes during the slide-out and must not run the callbacks again.
    Click(ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "hide"}));
    Run(0.4);
    EXPECT_FALSE(PopupBox::IsVisible());
    // This reaches 4.4 s, well past the 3 s at which a timer still running would have hidden the
    // popup a second time.
    Run(3.0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PopupBoxTest, AQueuedPopupFollowsAndStaysItsOwnFullDuration) {
    PopupBox::Show("first", nullptr, nullptr);
    Run(1.0);
    PopupBox::Show("second", nullptr, nullptr);
    EXPECT_EQ(Text(), "first");
    Run(2.4);  // first slides out from 3 s to 3.35 s
    EXPECT_EQ(Text(), "second");
    // At 3.4 + 2.8 = 6.2 s the second popup is still up, as its 3 s began at about 3.35 s. Counted
    // from its Show call at 1 s, it would be gone already.
    Run(2.8);
    EXPECT_TRUE(PopupBox::IsVisible());
    Run(0.6);
    EXPECT_FALSE(PopupBox::IsVisible());
}

TEST_F(PopupBoxTest, WithoutAHideTweenThePopupVanishesAtOnce) {
    PopupBox::HidePanelTween = nullptr;
    PopupBox::Show("gone", [] {}, nullptr);
    Click(ok);
    // With no tween to wait for, the popup is hidden before the click returns.
    EXPECT_FALSE(PopupBox::IsVisible());
    PopupBox::UseDefaultTweens();
    // A hide of 1 s is still under way after 0.9 s and over after 1.1 s.
    PopupBox::SetHideTime(1.0f);
    PopupBox::Show("slow", [] {}, nullptr);
    Click(ok);
    Run(0.9);
    EXPECT_TRUE(PopupBox::IsVisible());
    Run(0.2);
    EXPECT_FALSE(PopupBox::IsVisible());
}

}  // namespace
