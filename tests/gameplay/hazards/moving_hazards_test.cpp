// Pendulums and pistons: their swing and stroke in game time at every time scale, the
// bodies they shove, and where they stay still.

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "gameplay/hazards/pendulum.h"
#include "gameplay/hazards/piston.h"
#include "gameplay/hazards/saw.h"
#include "gameplay/hazards/wind.h"
#include "gameplay/run/run_context.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class MovingHazardsTest : public HazardTest {
protected:
    /// A kinematic arm of `length` hanging from a pivot at `pivot`.
    static Pendulum* MakePendulum(glm::vec2 pivot, float length) {
        auto* go = engine::GameObject::Create("pendulum");
        go->GetTransform().SetPosition({pivot, 0});
        auto* arm = engine::GameObject::Create("arm", go);
        arm->GetTransform().SetLocalPosition({0, -length, 0});
        arm->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
        go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* pendulum = go->AddComponent<Pendulum>();
        return pendulum;
    }

    static Piston* MakePiston(glm::vec2 at, float angle) {
        auto* go = engine::GameObject::Create("piston");
        go->GetTransform().SetPosition({at, 0});
        go->GetTransform().SetEulerAngles({0, 0, angle});
        go->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.5f});
        go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* piston = go->AddComponent<Piston>();
        piston->_randomDelay = 0.0f;
        return piston;
    }

    /// Runs frames of up to 1/60 s real time until `seconds` of game time have passed,
    /// the last frame shortened so that no scale overshoots.
    static void RunGameTime(double seconds) {
        double until = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < until - 1e-6)
            Step(1, std::min(1.0 / 60.0, (until - engine::Time::GameTime()) / engine::Time::TimeScale()));
    }
};

TEST_F(MovingHazardsTest, PendulumSwingsInGameTimeAtEveryTimeScale) {
    // Slow at the extremes: after a quarter of a swing it has covered much less than
    // half its way; at half a swing it passes the middle; at a whole swing it is at the
    // other extreme.
    for (float scale : {0.2f, 1.0f, 10.0f}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        engine::Tweens::Reset();
        RegisterGameTypes();
        MakeRun();
        Pendulum* pendulum = MakePendulum({0, 5}, 3.0f);
        auto* body = pendulum->Owner().GetComponent<engine::Rigidbody>();
        Step(1);
        engine::Time::SetTimeScale(scale);
        EXPECT_FLOAT_EQ(pendulum->Angle, 45.0f);
        RunGameTime(0.75);
        EXPECT_GT(pendulum->Angle, 22.5f) << scale;
        RunGameTime(0.75);
        EXPECT_NEAR(pendulum->Angle, 0.0f, 2.0f) << scale;
        RunGameTime(1.5);
        EXPECT_NEAR(pendulum->Angle, -45.0f, 1.0f) << scale;
        float bodyAngle = body->Rotation() > 180.0f ? body->Rotation() - 360.0f : body->Rotation();
        EXPECT_NEAR(bodyAngle, pendulum->Angle, 3.0f) << scale;
    }
}

TEST_F(MovingHazardsTest, PendulumKnocksABodyInItsWayAndRestsOutsideARun) {
    MakeRun();
    Floor({0, -5}, {40, 10});
    MakePendulum({0, 4}, 3.0f)->_angle = 60.0f;
    // At the bottom of its swing the arm's ball passes just above the floor.
    engine::Rigidbody* box = Box({0, 0.3f}, {0.6f, 0.6f}, 2.0f);
    Step(1);
    RunGameTime(2.0);
    EXPECT_GT(std::abs(box->Position().x), 1.0f);

    ResetEngine();
    engine::PhysicsWorld::Get().Reset();
    engine::Tweens::Reset();
    RegisterGameTypes();
    Pendulum* still = MakePendulum({0, 4}, 3.0f);
    Step(60);
    EXPECT_FLOAT_EQ(still->GetTransform().EulerAngles().z, 0.0f);
}

TEST_F(MovingHazardsTest, TurnedSplitPistonStrokesAroundItsRest) {
    Piston* piston = MakePiston({10, 0}, 90.0f);
    piston->_splitMovement = true;
    piston->_movement = {0, 5, 0};
    piston->_time = 0.5f;
    auto* body = piston->Owner().GetComponent<engine::Rigidbody>();
    Step(1);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Physics(1);
        low = std::min(low, body->Position().x);
        high = std::max(high, body->Position().x);
        EXPECT_NEAR(body->Position().y, 0.0f, 1e-3f);
    }
    EXPECT_NEAR(low, 7.5f, 0.1f);
    EXPECT_NEAR(high, 12.5f, 0.1f);
}

TEST_F(MovingHazardsTest, PistonLeavesItsStrokeToTheReplayDuringPlayback) {
    struct Case {
        bool playback;
        float expectedStroke;  // how far the body travels in 2 s of 0.5 s strokes
    };
    for (const Case c : {Case{false, 5.0f}, Case{true, 0.0f}}) {
        RunContext::SetPlayback(c.playback);
        Piston* piston = MakePiston({0, 0}, 0.0f);
        piston->_movement = {5, 0, 0};
        piston->_time = 0.5f;
        auto* body = piston->Owner().GetComponent<engine::Rigidbody>();
        Step(1);
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 100; ++i) {
            Physics(1);
            low = std::min(low, body->Position().x);
            high = std::max(high, body->Position().x);
        }
        RunContext::SetPlayback(false);
        EXPECT_NEAR(high - low, c.expectedStroke, 0.1f) << "playback " << c.playback;
        engine::World::Get().Destroy(&piston->Owner());
        Step(1);
    }
}

TEST_F(MovingHazardsTest, PistonLiftsWhatStandsOnIt) {
    Piston* piston = MakePiston({0, 0}, 0.0f);
    piston->_movement = {0, 3, 0};
    piston->_time = 0.5f;
    engine::Rigidbody* box = Box({0, 0.55f}, {0.6f, 0.6f});
    Step(1);
    Physics(25);  // one stroke up
    EXPECT_GT(box->Position().y, 2.5f);
}

TEST_F(MovingHazardsTest, PausedGameFreezesEveryHazard) {
    MakeRun();
    Pendulum* pendulum = MakePendulum({0, 5}, 3.0f);
    Piston* piston = MakePiston({5, 0}, 0.0f);
    auto* sawObject = engine::GameObject::Create("saw");
    auto* blade = engine::GameObject::Create("blade", sawObject);
    sawObject->AddComponent<Saw>()->_rotate = blade;
    Step(10);
    engine::Time::SetTimeScale(0.0f);
    float angle = pendulum->Angle;
    glm::vec3 stroke = piston->Position;
    float spin = blade->GetTransform().EulerAngles().z;
    Step(60);
    EXPECT_EQ(pendulum->Angle, angle);
    EXPECT_EQ(piston->Position, stroke);
    EXPECT_EQ(blade->GetTransform().EulerAngles().z, spin);
}

}  // namespace
}  // namespace hazardtest
