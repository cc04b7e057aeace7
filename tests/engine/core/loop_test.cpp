#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class LoopTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
    }
    void TearDown() override {
        Loop::ResetHooks();
        EngineTest::TearDown();
    }
};

// A system hook stays for the whole program, so it may only touch what lives as long,
// and records only while this test listens.
bool listening = false;
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
void Record(const char* what) {
    if (listening) Calls().push_back(what);
}

TEST_F(LoopTest, HooksAddedByHandGoWithAResetWhileSystemHooksStay) {
    std::vector<std::string>& calls = Calls();
    calls.clear();
    listening = true;
    Loop::AddHook(LoopPhase::Frame, [&] { calls.push_back("by hand"); });
    Loop::AddSystemHook("test system", LoopPhase::Frame, 10, [] { Record("system"); });
    Loop::AddSystemHook("test system", LoopPhase::Frame, 10, [] { Record("twice"); });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"by hand", "system"}));
    calls.clear();
    Loop::ResetHooks();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"system"}));
    listening = false;
}

// Each system is used once before the reset (installing its hooks), then must go on
// working after it: a test program that resets hooks in one test must not leave the
// next without physics or tweens.
TEST_F(LoopTest, EverySystemWorksOnAfterTheHooksWereDropped) {
    auto* box = GameObject::Create("box");
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    float value = 0.0f;
    float stepValue = 0.0f;
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    Tweens::To<float>([&] { return stepValue; }, [&](float v) { stepValue = v; }, 1.0f, 10.0f)
        .SetUpdate(TweenUpdate::PhysicsStep);
    Step(5);
    const float fallen = box->GetTransform().Position().y;
    ASSERT_LT(fallen, 0.0f);
    ASSERT_GT(value, 0.0f);
    ASSERT_GT(stepValue, 0.0f);
    const float valueBefore = value, stepBefore = stepValue;

    Loop::ResetHooks();
    Step(5);
    EXPECT_LT(box->GetTransform().Position().y, fallen) << "physics";
    EXPECT_GT(value, valueBefore) << "frame tweens";
    EXPECT_GT(stepValue, stepBefore) << "physics-step tweens";
}

}  // namespace
