#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "tests/ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/message_box.h"

namespace {

using engine::GameObject;

class MessageBoxTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        MessageBox::UseDefaultTweens();
        MessageBox::OkDefaultText.clear();
        MessageBox::CancelDefaultText.clear();
        MessageBox::InputFieldDefaultText.clear();
        box = Make("UI/MessageBox");
        ok = ButtonAt(box, "Root/Panel/Buttons/Ok");
        cancel = ButtonAt(box, "Root/Panel/Buttons/Cancel");
        additional = ButtonAt(box, "Root/Panel/Buttons/Additional");
        engine::Time::SetTimeScale(0.0f);  // the box runs on real time
    }
    void TearDown() override {
        MessageBox::Hide();
        MessageBox::UseDefaultTweens();
        DialogTest::TearDown();
    }
    std::string Content() const {
        return box->GetTransform().Find("Root/Panel/Text")->Object().GetComponent<engine::TextLabel>()->Text;
    }
    engine::InputField* Input() const {
        return box->GetTransform().Find("Root/Panel/Input")->Object().GetComponent<engine::InputField>();
    }

    GameObject* box = nullptr;
    MyButton* ok = nullptr;
    MyButton* cancel = nullptr;
    MyButton* additional = nullptr;
    std::vector<std::string> calls;
};

TEST_F(MessageBoxTest, QueuedBoxesAreShownOneAfterAnotherOnceEachHasHidden) {
    for (std::string name : {"first", "second", "third"})
        MessageBox::Show(MessageBoxConfig().SetText(name).SetOk([this, name] { calls.push_back(name); }));
    EXPECT_TRUE(MessageBox::IsVisible());
    EXPECT_EQ(Content(), "first");
    EXPECT_EQ(MessageBox::QueuedCount(), 2);

    Click(ok);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Click(ok);  // hiding: the listeners are gone
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(Content(), "first");
    Run(0.4);
    EXPECT_EQ(Content(), "second");
    Click(ok);
    Run(0.4);
    EXPECT_EQ(Content(), "third");
    Click(ok);
    Run(0.4);
    EXPECT_FALSE(MessageBox::IsVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(MessageBoxTest, EachButtonRunsItsCallbacksInTheFixedOrderWithTheInputText) {
    struct Case {
        const char* button;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Ok", {"ok", "hide", "ok input: Bob", "hide input: Bob"}},
        {"Cancel", {"cancel", "hide", "cancel input: Bob", "hide input: Bob"}},
        {"Additional", {"additional", "hide", "additional input: Bob", "hide input: Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        calls.clear();
        auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        auto recordInput = [this](std::string name) {
            return [this, name](const std::string& text) { calls.push_back(name + " input: " + text); };
        };
        MessageBoxConfig config;
        config.SetInput("Your name")
            .SetOnHide(recordInput("hide"))
            .SetOnHide(record("hide"))
            .SetOk(record("ok"))
            .SetOk(recordInput("ok"))
            .SetCancel(recordInput("cancel"))
            .SetAdditional("More", recordInput("additional"));
        config.OnCancelAction = record("cancel");
        config.OnAdditionalAction = record("additional");
        MessageBox::Show(config);
        Input()->SetText("Bob");
        Click(ButtonAt(box, std::string("Root/Panel/Buttons/") + c.button));
        EXPECT_EQ(calls, c.expected);
        Run(0.4);
    }
}

TEST_F(MessageBoxTest, LabelsComeFromTheConfigOrTheDefaultsReadFromTheScene) {
    MessageBox::Show(MessageBoxConfig().SetCancel());
    EXPECT_EQ(MessageBox::OkDefaultText, "OK");
    EXPECT_EQ(MessageBox::CancelDefaultText, "Cancel");
    EXPECT_TRUE(cancel->Owner().ActiveSelf());
    EXPECT_FALSE(additional->Owner().ActiveSelf());
    EXPECT_FALSE(Input()->Owner().ActiveSelf());
    Click(cancel);  // no callback: only hides
    Run(0.4);
    EXPECT_FALSE(MessageBox::IsVisible());

    MessageBox::OkDefaultText = "Yes";
    MessageBox::Show(MessageBoxConfig().SetOk("Buy", MessageBoxConfig::Action()));
    EXPECT_EQ(ok->Text(), "Buy");
    EXPECT_FALSE(cancel->Owner().ActiveSelf());
    Click(ok);
    Run(0.4);
    MessageBox::Show(std::nullopt);
    EXPECT_EQ(ok->Text(), "Yes");
}

TEST_F(MessageBoxTest, HideDropsTheQueueAndRunsNoCallback) {
    MessageBox::Show("one", true, [this] { calls.push_back("one"); });
    MessageBox::Show("two", false, [this] { calls.push_back("two"); });
    MessageBox::Hide();
    Run(1.0);
    EXPECT_FALSE(MessageBox::IsVisible());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MessageBox::QueuedCount(), 0);
}

TEST_F(MessageBoxTest, AHideWithoutATweenToWaitForEndsAndShowsTheNextBox) {
    struct Case {
        const char* name;
        std::function<void()> breakTweens;
    };
    const std::vector<Case> cases = {
        {"no factories",
         [] {
             MessageBox::HideBackTween = nullptr;
             MessageBox::HidePanelTween = nullptr;
         }},
        {"factories give no tween",
         [] {
             MessageBox::HideBackTween = [](engine::UiImage&) { return engine::Tween(); };
             MessageBox::HidePanelTween = [](engine::CanvasGroup&) { return engine::Tween(); };
         }},
        {"finished tweens",
         [] {
             MessageBox::HideBackTween = nullptr;
             MessageBox::HidePanelTween = [](engine::CanvasGroup& panel) {
                 engine::Tween tween = engine::Tweens::Fade(&panel, 0.0f, 0.1f);
                 tween.Complete();
                 return tween;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::UseDefaultTweens();
        c.breakTweens();
        MessageBox::Show("first", false, nullptr);
        MessageBox::Show("second", false, nullptr);
        Click(ok);
        EXPECT_EQ(Content(), "second");
        MessageBox::Hide();
        Step(1);
        EXPECT_FALSE(MessageBox::IsVisible());
    }
    // A tween killed while the box waits for it.
    MessageBox::UseDefaultTweens();
    MessageBox::Show("first", false, nullptr);
    MessageBox::Show("second", false, nullptr);
    Click(ok);
    engine::Tweens::KillAll();
    Step(2);
    EXPECT_EQ(Content(), "second");
    EXPECT_TRUE(MessageBox::IsVisible());
}

TEST_F(MessageBoxTest, ASecondBoxDestroysItselfAndNoBoxMeansAWarning) {
    engine::Handle<GameObject> second(Make("UI/MessageBox"));
    Step(1);
    EXPECT_FALSE(second) << "a second box destroys its own object";
    ASSERT_FALSE(box->IsDestroying());
    MessageBox::Show("still here", false, nullptr);
    EXPECT_EQ(Content(), "still here") << "the first box stays the one shown";
    MessageBox::SetShowTime(1.0f);
    EXPECT_FLOAT_EQ(MessageBox::ShowTime(), 1.0f);

    engine::World::Destroy(box);
    Step(1);
    MessageBox::Show("nobody", false, nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "MessageBox is not existing!"));
    EXPECT_FLOAT_EQ(MessageBox::ShowTime(), 0.0f);
}

}  // namespace
