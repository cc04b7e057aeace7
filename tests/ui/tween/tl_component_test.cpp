/*
 * Checks when a tween component plays, what it plays and what follows when the tween ends. Objects
 * are built from JSON template text, then triggered by their lifecycle, by direct event calls or
 * by name. Results are read from the number of live tweens, the transforms and a recorder
 * component. All tweens share one global library, so tests that loop over cases reset the engine
 * before each case.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.h"
#include "tests/ui/tween/tl_fixture.h"
#include "ui/tween/tl_component.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Tween;
using engine::Button;
using tltest::Recorder;

namespace {

class TLComponentTest : public tltest::TLTest {
protected:
    void SetUp() override {
        TLTest::SetUp();
        // Relative, so a scale of 1 grows to 2 in 0.5 s.
        UsePresets(R"({"name": "Grow", "isGeneric": false, "actionType": "ScaleX", "toFloat": 1, "isRelative": true, "time": 0.5})");
    }

    /// An object with one trigger component; `fields` are extra scene fields.
    static GameObject* WithTrigger(const std::string& fields, const std::string& name = "widget") {
        // The extra fields are appended to the fixed ones after a comma, so pass them without a
        // leading or trailing comma.
        return Build(R"({"name": ")" + name + R"(", "components": [{"type": "TLComponent", "fields": {
            "_actionType": "LocalPositionX", "_toFloat": 1, "_isRelative": true, "_time": 0.5)" +
                     (fields.empty() ? "" : ", " + fields) + "}}]}");
    }
    /// How many plays have started so far (after one more short frame, for the plays
    /// before the first frame); each play lasts 0.5 s.
    static int Plays() {
        // Counts live tweens, so it is right only while less than 0.5 s has passed since the first
        // play; each call itself uses up 0.01 s.
        Step(1, 0.01);
        return engine::Tweens::AliveCount();
    }
};

TEST_F(TLComponentTest, ItPlaysAtTheMomentsItsTriggerTypeNames) {
    struct Case {
        const char* trigger;
        // Called after the object is built and before the first frame; null means the build alone
        // decides.
        std::function<void(GameObject*, TLComponent*)> act;
        int plays;
    };
    const std::vector<Case> cases = {
        {"None", nullptr, 0},
        {"OnCreation", nullptr, 1},
        {"BeforeFirstFrame", nullptr, 1},
        {"WhenEnabled", nullptr, 1},
        {"WhenEnabled",
         [](GameObject* o, TLComponent*) {
             // One play comes from the build and one from each of the two reactivations, which
             // makes 3.
             o->SetActive(false);
             o->SetActive(true);
             o->SetActive(false);
             o->SetActive(true);
         },
         3},
        {"WhenEnabled",
         [](GameObject*, TLComponent* c) {
             // Switching the component alone counts as well: one play from the build and one from
             // enabling it again.
             c->SetEnabled(false);
             c->SetEnabled(true);
         },
         2},
        {"OnDown", [](GameObject*, TLComponent* c) { c->OnColliderDown(), c->OnColliderUp(), c->OnColliderClick(); }, 1},
        {"OnUp", [](GameObject*, TLComponent* c) { c->OnColliderDown(), c->OnColliderUp(), c->OnColliderClick(); }, 1},
        {"OnClick", [](GameObject*, TLComponent* c) { c->OnColliderDown(), c->OnColliderUp(), c->OnColliderClick(); }, 1},
        {"OnClick", [](GameObject*, TLComponent* c) { c->OnPointerDown(), c->OnPointerUp(), c->OnPointerClick(); }, 1},
        {"OnDown", [](GameObject*, TLComponent* c) { c->OnPointerDown(), c->OnPointerDown(); }, 2},
        {"Custom", [](GameObject*, TLComponent* c) { c->OnColliderClick(), c->OnPointerClick(); }, 0},
        {"None", [](GameObject*, TLComponent* c) { c->Play(); }, 1},
        {"OnClick", [](GameObject* o, TLComponent*) { o->SendMessage("OnColliderClick", {}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // The count is global, so tweens from the case before must be gone.
        ResetEngine();
        GameObject* o = WithTrigger(std::string(R"("_triggerType": ")") + c.trigger + "\"");
        if (c.act) c.act(o, o->GetComponent<TLComponent>());
        EXPECT_EQ(Plays(), c.plays);
    }
}

TEST_F(TLComponentTest, InterfaceEventsNeedAnInteractableWidgetColliderPressesDoNot) {
    GameObject* o = WithTrigger(R"("_triggerType": "OnClick")");
    auto* button = o->AddComponent<Button>();
    auto* trigger = o->GetComponent<TLComponent>();
    // From here on the pointer click is ignored, while the collider click still plays: the count
    // goes from 0 to 1.
    button->Interactable = false;
    EXPECT_FALSE(trigger->CheckInteractable());
    trigger->OnPointerClick();
    EXPECT_EQ(Plays(), 0);
    trigger->OnColliderClick();
    EXPECT_EQ(Plays(), 1);
    button->Interactable = true;
    trigger->OnPointerClick();
    // The tween from the collider click is still alive, so this is 1 + 1.
    EXPECT_EQ(Plays(), 2);

    // The kept widget is looked up again once it is gone.
    engine::World::Destroy(button);
    // One frame, so that the destruction has taken effect before the next check.
    Run(0.05);
    // With no widget on the object nothing blocks interface events.
    EXPECT_TRUE(trigger->CheckInteractable());
    // The new button must be found and its flag respected, although the earlier answer was that
    // there is no widget.
    o->AddComponent<Button>()->Interactable = false;
    EXPECT_FALSE(trigger->CheckInteractable());
}

TEST_F(TLComponentTest, TriggerByNameIsExactAndPlaysWhateverTheType) {
    GameObject* o = WithTrigger(R"("_triggerType": "OnClick", "_customTrigger": "Open")");
    auto* c = o->GetComponent<TLComponent>();
    EXPECT_TRUE(c->TriggerAndReturnTween("Open").IsAlive());
    // Names are case-sensitive, and the tween returned for no match tests as false.
    EXPECT_FALSE(c->TriggerAndReturnTween("open"));
    c->Trigger("Open ");
    c->OnColliderClick();  // clicks still play it too
    // One play from "Open" and one from the click; "open" and "Open " add none.
    EXPECT_EQ(Plays(), 2);
}

TEST_F(TLComponentTest, EventsAndDestructionFollowTheTweensCompletion) {
    struct Case {
        const char* name;
        std::string fields;
        // Seconds to run, chosen around the 0.5 s loops: three loops end at 1.5 s, so 1.2 s falls
        // in the third loop and 1.6 s lies past its end.
        double runFor;
        bool destroyed;
        // The events are wired in every case, so a 0 means that they were not raised.
        int started, completed;
    };
    const std::vector<Case> cases = {
        {"endless loops never complete", R"("_loops": -1, "_destroyOnComplete": true, "_useEvents": true)", 5.0, false, 1, 0},
        {"three loops: not after the first", R"("_loops": 3, "_destroyOnComplete": true, "_useEvents": true)", 1.2, false, 1, 0},
        {"three loops: at the end of the third", R"("_loops": 3, "_destroyOnComplete": true, "_useEvents": true)", 1.6, true, 1, 1},
        {"events only when asked", R"("_loops": 1)", 1.0, false, 0, 0},
        {"a missing preset raises nothing", R"("_fromLibrary": true, "_name": "Nope", "_destroyOnComplete": true, "_useEvents": true)", 1.0, false, 0, 0},
        {"a delay postpones the start event", R"("_delay": 2, "_useEvents": true)", 1.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        // The events are wired to an object: they reach its component by method name.
        GameObject* o = Build(R"({"name": "scene", "children": [
            {"name": "widget", "components": [{"type": "TLComponent", "fields": {
              "_actionType": "LocalPositionX", "_toFloat": 1, "_isRelative": true, "_time": 0.5,
              "_triggerType": "OnCreation", )" + c.fields + R"(,
              "_onStartEvent": [{"target": {"ref": 2}, "method": "Started"}],
              "_onCompleteEvent": [{"target": {"ref": 2}, "method": "Completed"}]}}]},
            {"name": "recorder", "id": 2, "components": [{"type": "TLTestRecorder"}]}]})");
        // The recorder sits on a sibling of the widget, so its counts can still be read after the
        // widget has destroyed itself.
        auto* recorder = o->GetTransform().Find("recorder")->Object().GetComponent<Recorder>();
        // The handle turns false once the object is destroyed, where a plain pointer would dangle.
        engine::Handle<GameObject> widget(&o->GetTransform().Find("widget")->Object());
        Run(c.runFor);
        EXPECT_EQ(!widget, c.destroyed);
        EXPECT_EQ(recorder->started, c.started);
        EXPECT_EQ(recorder->completed, c.completed);
    }
    // The log is gathered over all cases, so the message from the missing preset is still there.
    EXPECT_TRUE(Logged(LogLevel::Exception, "TweensLibrary: element Nope is not found"));
}

TEST_F(TLComponentTest, LibraryPresetsTargetsAndTimeBase) {
    // A preset from the asset on another object, on real time.
    GameObject* scene = Build(R"({"name": "scene", "children": [
        {"name": "target", "id": 1},
        {"name": "widget", "components": [{"type": "TLComponent", "fields": {
            "_tweenTarget": {"ref": 1}, "_fromLibrary": true, "_name": "Grow", "_isTimeScaleIndependent": true}}]}]})");
    GameObject& target = scene->GetTransform().Find("target")->Object();
    GameObject& widget = scene->GetTransform().Find("widget")->Object();
    // Game time stands still, so the tween can only advance on real time.
    engine::Time::SetTimeScale(0.0f);
    Tween t = widget.GetComponent<TLComponent>()->PlayAndReturnTween();
    EXPECT_EQ(t.Update(), engine::TweenUpdate::RealTime);
    EXPECT_EQ(t.Target(), &target);
    Run(0.6);
    // The preset adds 1 to the target's scale of 1; the widget that owns the component keeps its
    // own.
    EXPECT_FLOAT_EQ(target.GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(widget.GetTransform().LocalScale().x, 1.0f);

    // Validation fills an empty target with the component's own object.
    GameObject* lone = WithTrigger("");
    lone->GetComponent<TLComponent>()->Validate();
    // Saving the live object to a template makes the stored field readable from here.
    auto saved = engine::Template::FromLive({lone});
    EXPECT_NE(saved->roots[0].FindComponent("TLComponent")->FieldValue("_tweenTarget"), nullptr);
}

TEST_F(TLComponentTest, AnInlineFromTweenJumpsAtOnceAndWaitsForItsDelay) {
    GameObject* o = WithTrigger(R"("_tweenType": "From", "_fromFloat": 4, "_isRelative": false, "_delay": 1,
                                   "_ease": "OutCubic", "_loops": 2, "_loopType": "Yoyo")");
    Tween t = o->GetComponent<TLComponent>()->PlayAndReturnTween();
    // The start value is applied on play, before the 1 s delay has begun to run.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    EXPECT_EQ(t.GetEase(), engine::Ease::OutCubic);
    EXPECT_EQ(t.Loops(), 2);
    EXPECT_EQ(t.GetLoopType(), engine::LoopType::Yoyo);
    EXPECT_FLOAT_EQ(t.Delay(), 1.0f);
    Run(0.95);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    // The total is now 1.25 s, which is 0.25 s into the first 0.5 s loop, so x is on its way back
    // from 4.
    Run(0.3);
    EXPECT_LT(o->GetTransform().LocalPosition().x, 4.0f);
}

TEST_F(TLComponentTest, RandomTimeDrawsEachPlayAnew) {
    GameObject* o = WithTrigger(R"("_useRandomTime": true, "_minTime": 0.2, "_maxTime": 0.9)");
    auto* c = o->GetComponent<TLComponent>();
    std::set<float> durations;
    for (int i = 0; i < 20; ++i) {
        float d = c->PlayAndReturnTween().Duration(false);
        EXPECT_GE(d, 0.2f);
        EXPECT_LE(d, 0.9f);
        durations.insert(d);
    }
    // Without a new draw for each play, the 20 durations would collapse into one.
    EXPECT_GT(durations.size(), 5u);
}

TEST_F(TLComponentTest, TriggeringObjectsRunsTheActionAfterTheLongestTween) {
    GameObject* root = Build(R"({"name": "root", "components": [{"type": "TLComponent", "fields": {
          "_customTrigger": "Show", "_actionType": "ScaleX", "_toFloat": 2, "_time": 0.5}}],
        "children": [
          {"name": "long", "components": [{"type": "TLComponent", "fields": {
              "_customTrigger": "Show", "_actionType": "ScaleX", "_toFloat": 2, "_time": 1.0}}]},
          {"name": "other", "components": [{"type": "TLComponent", "fields": {
              "_customTrigger": "Hide", "_actionType": "ScaleX", "_toFloat": 2, "_time": 3.0}}]},
          {"name": "off", "active": false, "components": [{"type": "TLComponent", "fields": {
              "_customTrigger": "Show", "_actionType": "ScaleX", "_toFloat": 2, "_time": 9.0}}]}]})");
    int done = 0;
    // The flag includes the children, and the action runs once for the whole group, not once per
    // tween.
    auto tweens = TL::Trigger(root, "Show", true, [&] { ++done; });
    ASSERT_EQ(tweens.size(), 2u);  // the root and "long"; "other" has another name, "off" is inactive
    // The root's 0.5 s tween has ended but the 1 s tween of "long" has not. At 1.1 s both have;
    // "other" with 3 s or "off" with 9 s would have held the action back.
    Run(0.7);
    EXPECT_EQ(done, 0);
    Run(0.4);
    EXPECT_EQ(done, 1);

    // Runs with no action, so done stays at 1 and only the next call can raise it.
    EXPECT_EQ(TL::Trigger(root, "Show", false, nullptr).size(), 1u);  // the object alone
    auto none = TL::Trigger(root, "Nothing", true, [&] { ++done; });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(done, 2);  // no tween: at once
}

}  // namespace
