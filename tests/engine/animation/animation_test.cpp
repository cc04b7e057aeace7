/*
 * Builds small clips in code, plays them through an Animation component and checks the transforms,
 * fields and event calls that result. Time moves in one of three ways: SetTime with Sample poses
 * the object directly, Advance moves the component by a given number of seconds, and Step runs
 * whole engine frames. Events reach an EventLog on the same object, which the fixture registers by
 * name along with Gauge. Most event tests share EventClip, whose position curve climbs 10 units
 * per second, so the object's x tells which clip time was applied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_types.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "tests/engine/animation/animation_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

using animationtest::AnimationTest;
using animationtest::EventLog;
using animationtest::Gauge;

// A key is {time, value} with an optional interpolation mode; the tests expect straight-line
// interpolation where the mode is left out.
AnimationCurve Line(std::vector<Keyframe> keys) { return AnimationCurve(std::move(keys)); }

/// Transform, sprite colour, camera size and a game component's float field, each with
/// keys at 0, 1 and 2 s.
AnimationClip PropertyClip() {
    // Each curve address is an object path relative to the animated object, a component type and a
    // property name. An empty path means that object itself, and "arm/camera" its grandchild.
    AnimationClip clip;
    clip.AddCurve({"", "Transform", "localPosition.x"}, Line({{0, 0}, {1, 10}, {2, 0}}));
    clip.AddCurve({"arm", "Transform", "localScale.y"}, Line({{0, 1}, {2, 3}}));
    clip.AddCurve({"arm", "SpriteRenderer", "m_Color.a"}, Line({{0, 1}, {2, 0}}));
    clip.AddCurve({"arm/camera", "Camera", "orthographic size"}, Line({{0, 5}, {2, 7}}));
    // The step mode acts on the span after its key: from 0 to 1 s the value still ramps to 0.5,
    // then stays there until the key at 2 s sets it to 1.
    clip.AddCurve({"", "Gauge", "_level"}, Line({{0, 0}, {1, 0.5f, KeyInterpolation::Step}, {2, 1}}));
    clip.AddCurve({"", "Gauge", "Count"}, Line({{0, 4}, {2, 8}}));        // an int field: not animatable
    // A curve whose path finds nothing must not keep the other curves from being applied.
    clip.AddCurve({"ghost", "Transform", "localPosition.y"}, Line({{0, 1}, {2, 2}}));  // no such object
    return clip;
}

TEST_F(AnimationTest, SamplesBoundPropertiesAtKeysAndBetweenThem) {
    GameObject* root = GameObject::Create("root");
    // The non-zero y and z would expose a curve on x that overwrote the whole vector.
    root->GetTransform().SetLocalPosition({0, 7, 3});
    auto* gauge = root->AddComponent<Gauge>();
    GameObject* arm = GameObject::Create("arm", root);
    auto* sprite = arm->AddComponent<SpriteRenderer>();
    auto* camera = GameObject::Create("camera", arm)->AddComponent<Camera>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(PropertyClip(), "props");

    struct Case {
        float time, x, scaleY, alpha, size, level;
    };
    // At 0.5 s, for example, x is halfway from 0 to 10, while the curves keyed at 0 and 2 s have
    // gone a quarter of the way: scale 1 + 2 * 0.25 = 1.5, alpha 0.75, size 5.5.
    const Case cases[] = {
        {0.0f, 0, 1.0f, 1.0f, 5.0f, 0.0f},
        {0.5f, 5, 1.5f, 0.75f, 5.5f, 0.25f},
        {1.0f, 10, 2.0f, 0.5f, 6.0f, 0.5f},
        {1.5f, 5, 2.5f, 0.25f, 6.5f, 0.5f},  // the step key holds
        {2.0f, 0, 3.0f, 0.0f, 7.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The clip is never played here; setting the time and sampling is enough to write a pose.
        animation->GetState("props")->SetTime(c.time);
        animation->Sample();
        const glm::vec3 p = root->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, c.x) << "at " << c.time;
        EXPECT_EQ(p.y, 7);  // only the animated component changes
        EXPECT_EQ(p.z, 3);
        EXPECT_FLOAT_EQ(arm->GetTransform().LocalScale().y, c.scaleY);
        EXPECT_EQ(arm->GetTransform().LocalScale().x, 1);
        EXPECT_FLOAT_EQ(sprite->Tint.a, c.alpha);
        EXPECT_EQ(sprite->Tint.r, 1);
        EXPECT_FLOAT_EQ(camera->Size, c.size);
        EXPECT_FLOAT_EQ(gauge->_level, c.level);
        // Its curve starts at 4, so a write would show even in the first case, at time 0.
        EXPECT_EQ(gauge->Count, 0);
    }
}

TEST_F(AnimationTest, RotationCurvesWriteANormalisedQuaternion) {
    GameObject* root = GameObject::Create("root");
    auto* animation = root->AddComponent<Animation>();
    AnimationClip clip;
    // Halfway between 0 and 90 degrees about z, component by component: not unit length.
    const float s = std::sqrt(0.5f);
    // At 0.5 s the raw values are z = 0.354 and w = 0.854, a length of about 0.92. Normalising
    // keeps their ratio, and 2 * atan(0.354 / 0.854) gives the 45 degrees expected below.
    clip.AddCurve({"", "Transform", "localRotation.z"}, Line({{0, 0}, {1, s}}));
    clip.AddCurve({"", "Transform", "localRotation.w"}, Line({{0, 1}, {1, s}}));
    animation->AddClip(clip, "turn");
    animation->GetState("turn")->SetTime(0.5f);
    animation->Sample();
    const glm::quat q = root->GetTransform().LocalRotation();
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5);
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3);
}

/// A 2 s clip with events at 0.3, 0.6, 1.2 and at its very end.
AnimationClip EventClip(WrapMode wrap = WrapMode::Once) {
    AnimationClip clip;
    clip.Wrap = wrap;
    clip.AddCurve({"", "Transform", "localPosition.x"}, Line({{0, 0}, {2, 20}}));
    // The argument's type must suit the receiving method: a number for Hit, a string for Note and
    // nothing for Ping.
    clip.AddEvent({0.3f, "Hit", MethodArg(1.0f)});
    clip.AddEvent({0.6f, "Hit", MethodArg(2.0f)});
    clip.AddEvent({1.2f, "Note", MethodArg("three")});
    // This event lies exactly on the clip's length, so it tests that reaching the end still counts
    // as passing it.
    clip.AddEvent({2.0f, "Ping", {}});
    return clip;
}

TEST_F(AnimationTest, AJumpFiresNoEventsAndForwardPlayFiresEachOnce) {
    GameObject* root = GameObject::Create("root");
    auto* log = root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(EventClip(), "run");
    ASSERT_TRUE(animation->Play("run"));

    Step(30);  // to 0.5 s
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Hit 1"}));
    animation->GetState("run")->SetTime(1.0f);  // over the event at 0.6
    // One frame of 1/60 s after the jump adds 10/60 to x. The jump lands on 1.0 exactly, and the
    // event at 0.6 behind it stays unfired.
    Step(1);
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Hit 1"}));
    EXPECT_NEAR(root->GetTransform().LocalPosition().x, 10.0f + 10.0f / 60.0f, 1e-3);
    // These 30 frames go from about 1.02 to 1.52 s and pass the event at 1.2; the four
    // quarter-second frames then run past 2 s.
    Step(30);
    Step(4, 0.25);  // long frames pass the end
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Hit 1", "Note three", "Ping"}));
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, OneLongFramePassingSeveralEventsFiresThemInOrder) {
    GameObject* root = GameObject::Create("root");
    auto* log = root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(EventClip(), "run");
    animation->Play("run");
    // A single call covers 0.3 and 0.6 but not 1.2, and the order of the log entries is part of
    // the check.
    animation->Advance(0.7f);
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Hit 1", "Hit 2"}));
}

TEST_F(AnimationTest, AtTimeScaleZeroThePoseShowsAndNoEventFires) {
    GameObject* root = GameObject::Create("root");
    auto* log = root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(EventClip(), "run");
    animation->Play("run");
    Time::SetTimeScale(0);
    animation->GetState("run")->SetTime(1.5f);
    // Frames still run at time scale 0 but add no time, so the pose for 1.5 s must be written
    // without the clock moving.
    Step(10);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(animation->GetState("run")->Time(), 1.5f);
    EXPECT_TRUE(log->Calls.empty());
    Time::SetTimeScale(1);
    // 40 frames are about 0.67 s, enough to go from 1.5 past the end at 2. The event at 1.2 was
    // jumped over and must not turn up late.
    Step(40);
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(AnimationTest, AClipPlayedOnceStopsAtItsEndAndReturnsToTimeZero) {
    GameObject* root = GameObject::Create("root");
    // The clip's events need a receiver, or each one would log an error.
    root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(EventClip(), "run");
    AnimationState* state = animation->GetState("run");
    EXPECT_FLOAT_EQ(state->Length(), 2.0f);
    animation->Play("run");
    // Eleven steps make 2.2 s. Ten would land on about 2.0, where float rounding could decide
    // whether the end was reached.
    for (int i = 0; i < 11; ++i) animation->Advance(0.2f);
    EXPECT_FALSE(animation->IsPlaying());
    // The clock goes back to 0 but the pose is not sampled again, which is why x still reads 20 on
    // the next line.
    EXPECT_EQ(state->Time(), 0.0f);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().x, 20.0f);  // the end pose stays

    animation->Play("run");  // plays again from 0
    animation->Advance(0.5f);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().x, 5.0f);
    // An explicit stop rewinds as well, here from 0.5 s in mid-clip.
    animation->Stop();
    EXPECT_EQ(state->Time(), 0.0f);
    EXPECT_FALSE(state->IsPlaying());
}

TEST_F(AnimationTest, ALoopingClipFiresItsEventsOnEveryPass) {
    GameObject* root = GameObject::Create("root");
    auto* log = root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    animation->AddClip(EventClip(WrapMode::Loop), "run");
    animation->Play("run");
    for (int i = 0; i < 25; ++i) animation->Advance(0.2f);  // 5 s: two passes and a half
    // Hit 1 falls at 0.3, 2.3 and 4.3 s, and Ping at the ends of the first two passes, 2 and 4 s.
    EXPECT_EQ(std::count(log->Calls.begin(), log->Calls.end(), "Hit 1"), 3);
    EXPECT_EQ(std::count(log->Calls.begin(), log->Calls.end(), "Ping"), 2);
    EXPECT_TRUE(animation->IsPlaying());
    // The state's time wraps with the loop: 5 s less two passes of 2 s leaves 1 s. The tolerance
    // allows for 25 float additions.
    EXPECT_NEAR(animation->GetState("run")->Time(), 1.0f, 1e-4);
}

TEST_F(AnimationTest, EventsWithoutAReceiverAreLoggedAndPlayGoesOn) {
    enginetest::LogCapture capture;
    GameObject* root = GameObject::Create("root");
    auto* animation = root->AddComponent<Animation>();
    AnimationClip clip = EventClip();
    // Added last but due first: advancing by 0.2 s reaches this event alone, as the next is at
    // 0.3.
    clip.AddEvent({0.1f, "Nobody", {}});
    animation->AddClip(clip, "run");
    animation->Play("run");
    animation->Advance(0.2f);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Nobody"), 1);
    EXPECT_TRUE(animation->IsPlaying());
    // An unknown clip name makes Play return false with a warning, whereas an event without a
    // receiver is logged as an error.
    EXPECT_FALSE(animation->Play("missing"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "missing"), 1);
}

TEST_F(AnimationTest, AnEventThatStopsTheAnimationEndsTheFramesEvents) {
    GameObject* root = GameObject::Create("root");
    auto* log = root->AddComponent<EventLog>();
    auto* animation = root->AddComponent<Animation>();
    // Hit will call Stop from inside Advance, while that call still has events to deliver.
    log->StopOnHit = animation;
    animation->AddClip(EventClip(), "run");
    animation->Play("run");
    animation->Advance(1.5f);  // passes 0.3, 0.6 and 1.2, but the first stops it
    EXPECT_EQ(log->Calls, (std::vector<std::string>{"Hit 1"}));
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, ClipsFromTheSceneFieldLoadAndPlayOnStart) {
    enginetest::TempFolder assets;
    assets.Write("Animations/Bob.anim.json", R"({ "wrap": "loop",
        "curves": [ { "component": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 2]] } ] })");
    // The fixture saved the previous root in SetUp and puts it back in TearDown, so the change
    // does not last beyond this test.
    Assets::SetRoot(assets.Str());
    GameObject* root = GameObject::Create("root");
    // The object stays inactive while Clips is filled, so that activating it finds the list
    // complete.
    root->SetActive(false);
    auto* animation = root->AddComponent<Animation>();
    animation->Clips = {"Animations/Bob"};
    root->SetActive(true);
    // The state goes by the file's base name, without the folder or the .anim.json ending.
    ASSERT_NE(animation->GetState("Bob"), nullptr);
    Step(30);  // it starts before the first frame's update
    EXPECT_TRUE(animation->IsPlaying("Bob"));
    // Half a second of a ramp from 0 to 2 gives 1. Losing one frame at the start would be off by
    // 2/60, far more than the tolerance.
    EXPECT_NEAR(root->GetTransform().LocalPosition().y, 1.0f, 1e-3);
}

}  // namespace
