/*
 * Drives a live message box by clicking its buttons in code and letting time run, then checks its
 * text, queue and callbacks. Show puts a box up at once or queues it behind the one on screen. A
 * click runs the callbacks and starts the hide tweens, and the next box comes only when those have
 * ended, so the tests pair each Click with a Run(0.4) that outlasts the default hide. Tweens and
 * default texts are static, so they are reset before every test. The last test only compares label
 * and background colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/message_box.h"

namespace {

using engine::GameObject;

class MessageBoxTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        MessageBox::UseDefaultTweens();
        // The default texts are static and would keep what an earlier test set. Emptied before the
        // box is made, they get filled again from the labels in the template.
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
        // Takes down the shown box and empties the queue, so neither reaches the next test through
        // the static state.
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
    // What the callbacks record, in the order they ran; the tests compare it to check order and
    // number together.
    std::vector<std::string> calls;
};

TEST_F(MessageBoxTest, QueuedBoxesAreShownOneAfterAnotherOnceEachHasHidden) {
    // The name is a std::string captured by value, because each callback runs long after its turn
    // of the loop is over.
    for (std::string name : {"first", "second", "third"})
        MessageBox::Show(MessageBoxConfig().SetText(name).SetOk([this, name] { calls.push_back(name); }));
    EXPECT_TRUE(MessageBox::IsVisible());
    EXPECT_EQ(Content(), "first");
    // The box on screen is not counted as queued, so three calls to Show leave 2.
    EXPECT_EQ(MessageBox::QueuedCount(), 2);

    Click(ok);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Click(ok);  // hiding: the listeners are gone
    EXPECT_EQ(calls.size(), 1u);
    // The text stays until the hide has ended; changing it sooner would show the second message on
    // a panel that is fading out.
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

// For each button the order is: its plain callback, the plain hide callback, its input callback,
// the input hide callback.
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
        // Both helpers return a callback that adds one entry to calls. The input version also adds
        // the text it was given, so a wrong or stale text fails the comparison.
        auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        auto recordInput = [this](std::string name) {
            return [this, name](const std::string& text) { calls.push_back(name + " input: " + text); };
        };
        MessageBoxConfig config;
        // The callbacks are set in a different order from the one expected, which shows that the
        // box fixes the order and not the caller.
        config.SetInput("Your name")
            .SetOnHide(recordInput("hide"))
            .SetOnHide(record("hide"))
            .SetOk(record("ok"))
            .SetOk(recordInput("ok"))
            .SetCancel(recordInput("cancel"))
            .SetAdditional("More", recordInput("additional"));
        // The setters above gave these two buttons their input callbacks. The plain ones are put
        // straight into the fields, so that both kinds are present for every button.
        config.OnCancelAction = record("cancel");
        config.OnAdditionalAction = record("additional");
        MessageBox::Show(config);
        // Typed after Show, so the callbacks must read the field at the click and not when the box
        // opened.
        Input()->SetText("Bob");
        Click(ButtonAt(box, std::string("Root/Panel/Buttons/") + c.button));
        EXPECT_EQ(calls, c.expected);
        // Lets the hide finish; otherwise the next case's box would be queued and its click would
        // land on buttons without listeners.
        Run(0.4);
    }
}

TEST_F(MessageBoxTest, LabelsComeFromTheConfigOrTheDefaultsReadFromTheScene) {
    // SetCancel without arguments turns the button on and leaves its label to the default text.
    MessageBox::Show(MessageBoxConfig().SetCancel());
    // SetUp left these empty, so the words can only have come from the labels in the template.
    EXPECT_EQ(MessageBox::OkDefaultText, "OK");
    EXPECT_EQ(MessageBox::CancelDefaultText, "Cancel");
    EXPECT_TRUE(cancel->Owner().ActiveSelf());
    EXPECT_FALSE(additional->Owner().ActiveSelf());
    EXPECT_FALSE(Input()->Owner().ActiveSelf());
    Click(cancel);  // no callback: only hides
    Run(0.4);
    EXPECT_FALSE(MessageBox::IsVisible());

    // A label in the config beats the default: this box reads "Buy", and the later one without a
    // config falls back to "Yes".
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
    // A full second is longer than a hide takes, so a callback or queued box that arrived late
    // would still be caught.
    Run(1.0);
    EXPECT_FALSE(MessageBox::IsVisible());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MessageBox::QueuedCount(), 0);
}

// Each case takes away the tween whose end would normally bring on the next box. The queue must
// move on all the same, or it would be stuck behind a box that never finishes hiding.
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
                 // The tween has already ended when the box receives it, so no later completion
                 // can be waited for.
                 tween.Complete();
                 return tween;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case replaced the static factories, so each case starts again from the
        // working ones.
        MessageBox::UseDefaultTweens();
        c.breakTweens();
        MessageBox::Show("first", false, nullptr);
        MessageBox::Show("second", false, nullptr);
        Click(ok);
        // There is no Run in between: with nothing to wait for, the hide ends within the click
        // itself.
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
    // Killed in the middle of the hide, the tween does not run to its end. The box has to notice
    // within the next two frames.
    engine::Tweens::KillAll();
    Step(2);
    EXPECT_EQ(Content(), "second");
    EXPECT_TRUE(MessageBox::IsVisible());
}

TEST_F(MessageBoxTest, ASecondBoxDestroysItselfAndNoBoxMeansAWarning) {
    // The handle turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Handle<GameObject> second(Make("UI/MessageBox"));
    Step(1);
    EXPECT_FALSE(second) << "a second box destroys its own object";
    ASSERT_FALSE(box->IsDestroying());
    MessageBox::Show("still here", false, nullptr);
    EXPECT_EQ(Content(), "still here") << "the first box stays the one shown";
    MessageBox::SetShowTime(1.0f);
    // The value set through the static call comes back, so the first box still answers after the
    // second one has gone.
    EXPECT_FLOAT_EQ(MessageBox::ShowTime(), 1.0f);

    engine::World::Destroy(box);
    Step(1);
    MessageBox::Show("nobody", false, nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "MessageBox is not existing!"));
    // Without a box the getter gives 0 instead of the 1 set above, and Show only logs the warning.
    EXPECT_FLOAT_EQ(MessageBox::ShowTime(), 0.0f);
}

// A box without a header shows no empty bar; the next box with one brings it back.
TEST_F(MessageBoxTest, TheHeaderBarShowsOnlyWithAHeader) {
    GameObject& bar = box->GetTransform().Find("Root/Panel/Header Bar")->Object();
    MessageBox::Show("Only text", false, {});
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_TRUE(box->GetTransform().Find("Root/Panel")->Object().ActiveInHierarchy());
    Click(ok);
    Run(0.4);
    // The overload with two texts takes the header first and the message second.
    MessageBox::Show("Saved", "Your level is saved", false, {});
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_EQ(bar.GetTransform().Find("Header")->Object().GetComponent<engine::TextLabel>()->Text, "Saved");
}

/// The contrast ratio of two opaque colours as readability guidelines define it (1 to 21).
double ContrastRatio(engine::Color a, engine::Color b) {
    // The relative brightness of a colour: each channel is made linear again from its gamma-coded
    // value, then weighted by how strongly the eye sees it. White gives 1 and black 0.
    auto luminance = [](engine::Color c) {
        auto channel = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every label drawn straight on an opaque image of the dialogs (buttons, header bars)
// reads at 4.5:1 or better.
TEST_F(MessageBoxTest, DialogLabelsReadAgainstTheirBackgrounds) {
    for (const char* dialog : {"UI/MessageBox", "UI/PopupBox", "UI/PickerWindow"}) {
        // The message box is one of a kind: the fixture's own is the one to read.
        GameObject* root = std::string(dialog) == "UI/MessageBox" ? box : Make(dialog);
        ASSERT_NE(root, nullptr) << dialog;
        int checked = 0;
        // The argument true takes in inactive children too, so buttons that are hidden at this
        // moment are checked as well.
        for (auto* label : root->GetComponentsInChildren<engine::TextLabel>(true)) {
            GameObject* parent = label->Owner().Parent();
            auto* back = parent ? parent->GetComponent<engine::UiImage>() : nullptr;
            // Labels without an image as direct parent, or on a translucent one, are passed over:
            // the colour seen behind them depends on what lies further back.
            if (!back || back->GetColor().a < 1) continue;
            ++checked;
            EXPECT_GE(ContrastRatio(label->GetColor(), back->GetColor()), 4.5)
                << dialog << ": " << parent->Name() << "/" << label->Owner().Name();
        }
        // Without this the test would pass on a dialog where the loop skipped every label.
        EXPECT_GT(checked, 0) << dialog;
    }
}

}  // namespace
