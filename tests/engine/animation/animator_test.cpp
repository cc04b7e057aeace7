/*
 * Runs an Animator through a small state machine written as JSON and checks its states, blends,
 * root motion and parameters. The fixture gives every test a new walker with an arm child, an
 * event log and the controller already set. Tests set parameters first and then call Update,
 * because transitions are taken during an update. Update(0) serves to take a transition without
 * moving the clips, which keeps the later sums exact.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "tests/engine/animation/animation_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

using animationtest::AnimationTest;
using animationtest::EventLog;

// Idle holds the arm at height 1; Wave swings it once; Walk moves the walker along x
// by 1 unit per 1 s pass, holds the arm at 3 and steps halfway through each pass.
const char* WalkerController = R"({
  "parameters": [ { "name": "Walk", "type": "bool" }, { "name": "Wave", "type": "trigger" },
                  { "name": "Mood", "type": "float", "default": 0.5 } ],
  "default": "Idle",
  "states": [
    { "name": "Idle", "clip": { "wrap": "loop", "curves": [
        { "path": "arm", "component": "Transform", "property": "localPosition.y", "keys": [[0, 1], [1, 1]] } ] } },
    { "name": "Wave", "clip": { "curves": [
        { "path": "arm", "component": "Transform", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 90], [1, 0]] } ] } },
    { "name": "Walk", "clip": { "wrap": "loop", "curves": [
        { "component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 1]] },
        { "path": "arm", "component": "Transform", "property": "localPosition.y", "keys": [[0, 3], [1, 3]] } ],
        "events": [ { "time": 0.5, "method": "Ping" } ] } }
  ],
  "transitions": [
    { "to": "Wave", "duration": 0, "conditions": [ { "parameter": "Wave", "mode": "if" } ] },
    { "from": "Wave", "to": "Idle", "duration": 0, "exitTime": 1 },
    { "from": "Idle", "to": "Walk", "duration": 0.5, "conditions": [ { "parameter": "Walk", "mode": "if" } ] },
    { "from": "Walk", "to": "Idle", "duration": 0, "conditions": [ { "parameter": "Walk", "mode": "ifNot" } ] }
  ]
})";

class AnimatorTest : public AnimationTest {
protected:
    // The base SetUp comes first, because it prepares the engine and registers EventLog, whose
    // Ping the Walk clip calls by name.
    void SetUp() override {
        AnimationTest::SetUp();
        walker = GameObject::Create("walker");
        // The name must stay "arm", as the controller's curves find the child by that path.
        arm = GameObject::Create("arm", walker);
        log = walker->AddComponent<EventLog>();
        animator = walker->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson(Json::parse(WalkerController), "walker.controller.json"));
    }

    // GoogleTest makes a new fixture object for each test, so these pointers are set afresh and
    // never carried over.
    GameObject* walker = nullptr;
    GameObject* arm = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerSwitchesStateOnceAndIsUsedUp) {
    // The first update enters the default state and already writes its pose.
    animator->Update(0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 1.0f);

    animator->SetTrigger("Wave");
    // The transition to Wave names no "from" state, so it can be taken from Idle, and its zero
    // duration completes the switch within this update.
    animator->Update(0);
    EXPECT_EQ(animator->CurrentState(), "Wave");
    EXPECT_FALSE(animator->GetBool("Wave"));  // the transition used it up
    animator->Update(0.25f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3);

    // Wave's time is now 1.05 s, past its exit time of 1, yet the test expects the state to change
    // only in the following update.
    animator->Update(0.8f);  // past the clip's end: it holds its last pose
    EXPECT_EQ(animator->CurrentState(), "Wave");
    animator->Update(0);  // exit time reached
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // A trigger left set would start Wave again here, since its transition does not depend on the
    // current state.
    for (int i = 0; i < 5; ++i) animator->Update(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle");  // no trigger, no second wave
}

TEST_F(AnimatorTest, ABoolConditionBlendsIntoItsTargetOverTheTransition) {
    animator->Update(0);
    animator->SetBool("Walk", true);
    animator->Update(0);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextState(), "Walk");
    animator->Update(0.25f);  // halfway through the 0.5 s blend
    // The blend weight is 0.25 / 0.5 = 0.5, so y lies midway between Idle's 1 and Walk's 3.
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.0f, 1e-4);
    // Idle has no curve for x, so Walk's value counts in full: 0.25, not half of it.
    EXPECT_NEAR(walker->GetTransform().LocalPosition().x, 0.25f, 1e-4);  // only Walk drives x
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 3.0f, 1e-4);

    animator->SetBool("Walk", false);
    // The way back has zero duration, so one update is enough and no blend is seen.
    animator->Update(0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, RootMotionWalksTheObjectAlongItsFacing) {
    animator->ApplyRootMotion = true;
    // Without this, the "ifNot" transition from Walk would return to Idle during the first update.
    animator->SetBool("Walk", true);
    walker->GetTransform().SetPosition({5, 0, 0});
    walker->GetTransform().SetEulerAngles({0, 0, 90});  // its x axis points up
    animator->Play("Walk");
    // Walk's x curve falls from 1 to 0 at each loop end. Root motion must add up movement across
    // that seam, giving 2.3 units in all, not jump back with the curve.
    for (int i = 0; i < 23; ++i) animator->Update(0.1f);  // 2.3 s: two loop ends crossed
    const glm::vec3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3);
    EXPECT_NEAR(p.y, 2.3f, 1e-3);
    // The delta covers the last update alone, 0.1 s at 1 unit per second, and is already turned to
    // the object's facing.
    EXPECT_NEAR(animator->DeltaPosition().y, 0.1f, 1e-4);
    EXPECT_EQ(std::count(log->Calls.begin(), log->Calls.end(), "Ping"), 2);  // at 0.5 and 1.5
}

TEST_F(AnimatorTest, TheFrameUpdateDrivesItInGameTime) {
    animator->SetBool("Walk", true);
    Step(60);  // 1 s: the 0.5 s blend, then half a second of walking
    EXPECT_EQ(animator->CurrentState(), "Walk");
    // Walk's clock runs from the start of the blend, so one second of frames gives about 1, not
    // 0.5. The tolerance is slightly more than one frame, 1/60.
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 1.0f, 0.02f);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndReadNothing) {
    enginetest::LogCapture capture;
    animator->SetBool("Run", true);
    // Walk exists but is a bool, so reading it as a float gives 0 and a warning, just as an
    // unknown name warns.
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Mood"), 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'Run'"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'Walk'"), 1);
}

}  // namespace
