// The saw: its push follows the blade's spin, it cuts a doll part in every step of a
// touch, and its sound's pitch follows its speed.

#include "gameplay/hazards/saw.h"

#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class SawTest : public HazardTest {
protected:
    /// A static slab that is a saw (the saw's rules do not care about its shape).
    static Saw* SawSlab(glm::vec2 center, glm::vec2 size, float rotateSpeed, float force) {
        auto* go = engine::GameObject::Create("saw");
        go->GetTransform().SetPosition({center, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* saw = go->AddComponent<Saw>();
        saw->SetRotateSpeed(rotateSpeed);
        saw->_force = force;
        return saw;
    }
};

TEST_F(SawTest, PitchFollowsBladeSpeed) {
    struct Case {
        float speed, pitch;
    };
    for (Case c : {Case{-1200, 1.0f}, Case{600, 0.75f}, Case{-2400, 1.5f}, Case{0, 0.0f}})
        EXPECT_FLOAT_EQ(Saw::PitchForSpeed(c.speed), c.pitch) << c.speed;
}

TEST_F(SawTest, PushesAlongTheBladesTurn) {
    // A box resting on the top of a saw is carried the way the top of the blade moves:
    // right for the default clockwise blade, left for a still or anticlockwise one.
    struct Case {
        float rotateSpeed;
        float direction;
    };
    for (Case c : {Case{-1200.0f, 1.0f}, Case{0.0f, -1.0f}, Case{1200.0f, -1.0f}}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        SawSlab({0, -0.5f}, {40, 1}, c.rotateSpeed, 100.0f);
        engine::Rigidbody* box = Box({0, 0.25f});
        Physics(50);
        EXPECT_GT(box->Position().x * c.direction, 0.5f) << c.rotateSpeed;
    }
}

TEST_F(SawTest, CutsADollPartInEveryStepOfATouch) {
    SawSlab({0, -0.5f}, {40, 1}, -1200.0f, 0.0f);
    Doll* doll = MakeDoll("Simple", "1 Standing");
    ASSERT_NE(doll, nullptr);
    Step(2);
    doll->StartSimulate(0.0f);
    HitCounter counter(*doll);
    Physics(50);
    // At least the feet touch in every step, each touch step a scored hit.
    EXPECT_GE(counter.hits, 50);
}

// A short touch plays the cutting sound for its minimum time, then the idle sound
// returns from the frame's countdown. At 20 and 50 frames a second
// the countdown lands on exactly 0, which must still bring the idle sound back.
TEST_F(SawTest, CuttingSoundLastsItsMinimumThenIdleReturns) {
    struct Case {
        double frame;
        int framesTouching;
        int idleAfterRelease;  // frames after the release until the idle sound
    };
    const Case cases[] = {
        {1.0 / 20.0, 1, 1},   // released at 0.05 s: idle when the 0.1 s runs out
        {1.0 / 50.0, 1, 4},
    };
    for (const Case& c : cases) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        Game* game = MakeRun();
        Record(*game);
        Saw* saw = SawSlab({0, 0}, {1, 1}, -1200.0f, 0.0f);
        Step(static_cast<int>(0.6 / c.frame), c.frame);  // past the idle sound's random start
        const int idleBefore = Recorded(*game, "PlayIdle");
        saw->OnContactBegin(engine::Collision{});
        EXPECT_EQ(Recorded(*game, "PlayActive"), 1);
        saw->OnContactBegin(engine::Collision{});
        EXPECT_EQ(Recorded(*game, "PlayActive"), 1) << "still cutting: no second start";
        Step(c.framesTouching, c.frame);
        saw->OnContactEnd(engine::Collision{});
        Step(c.idleAfterRelease, c.frame);
        EXPECT_EQ(Recorded(*game, "PlayIdle"), idleBefore + 1) << c.frame << " x " << c.framesTouching;
        Step(10, c.frame);
        EXPECT_EQ(Recorded(*game, "PlayIdle"), idleBefore + 1) << "idle once: " << c.frame;
    }
}

TEST_F(SawTest, BladeTurnsByItsSpeedAlsoOutsideARun) {
    auto* go = engine::GameObject::Create("saw");
    auto* blade = engine::GameObject::Create("blade", go);
    auto* saw = go->AddComponent<Saw>();
    saw->_rotate = blade;
    saw->SetRotateSpeed(-90.0f);
    Step(30, 1.0 / 30.0);  // one second
    EXPECT_NEAR(blade->GetTransform().EulerAngles().z, 270.0f, 0.5f);
}

}  // namespace
}  // namespace hazardtest
