// Bouncers, speed boosts and wind: what each pushes, which way and how hard.

#include "engine/core/time.h"
#include "engine/physics/fixed_joint.h"
#include "gameplay/hazards/bouncy.h"
#include "gameplay/hazards/speed_boost.h"
#include "gameplay/hazards/wind.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

// Sends loose bodies onto a pad or into a trigger zone, steps the physics, and reads the velocity
// or the scored hits that result. The helpers put the collider on first and the hazard after it,
// and add no Rigidbody, so pads and zones stay put while the bodies move. Settings are written to
// a hazard before the next physics step, since that step already acts on them. Tests that loop
// over cases reset the engine and the physics world and register the game types again in each
// pass, so that one case's bodies cannot disturb the next.
class PadsAndZonesTest : public HazardTest {
protected:
    /// A static pad whose top face runs through its origin.
    static Bouncy* Pad(glm::vec2 at, float width) {
        auto* go = engine::GameObject::Create("bouncer");
        go->GetTransform().SetPosition({at, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({width, 0.5f});
        // The box is centred on its offset, so with a height of 0.5 it spans -0.5 to 0 below the
        // object.
        box->SetOffset({0, -0.25f});
        return go->AddComponent<Bouncy>();
    }

    /// A trigger zone of `size` at `at`, turned `angle` degrees.
    template <class T>
    static T* Zone(glm::vec2 at, glm::vec2 size, float angle = 0.0f) {
        auto* go = engine::GameObject::Create("zone");
        go->GetTransform().SetPosition({at, 0});
        // The hazard turns with its object: at 90 degrees a boost along x becomes a boost along y.
        go->GetTransform().SetEulerAngles({0, 0, angle});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // A trigger reports overlaps without blocking, so a body flies through instead of stopping
        // at the zone's edge.
        box->SetTrigger(true);
        return go->AddComponent<T>();
    }

    static engine::Rigidbody* VehicleBox(glm::vec2 at, float mass) {
        engine::Rigidbody* body = Box(at, {0.5f, 0.5f}, mass, "vehicle part");
        // Without gravity a change of velocity can be put down to the zone alone.
        body->SetUseGravity(false);
        body->Owner().AddComponent<VehiclePart>();
        return body;
    }
};

TEST_F(PadsAndZonesTest, BouncerKicksAwayFromItsCentre) {
    struct Case {
        float x;       // where the ball lands on the pad
        float minVx;   // sideways speed after the kick
        float maxVx;
    };
    // The 1e9 bounds leave one side open: off the centre the ball must only be moving outward at 1
    // or more, while a central landing must stay within 0.05 of straight up.
    for (Case c : {Case{0.0f, -0.05f, 0.05f}, Case{0.6f, 1.0f, 1e9f}, Case{-0.6f, -1e9f, -1.0f}}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        Pad({0, 0}, 3.0f);
        engine::Rigidbody* ball = Ball({c.x, 0.6f});
        // The ball's underside starts 0.35 above the pad, so 40 steps of 0.02 s leave time for the
        // fall and the kick.
        Physics(40);
        EXPECT_GE(ball->Velocity().x, c.minVx) << c.x;
        EXPECT_LE(ball->Velocity().x, c.maxVx) << c.x;
    }
}

// The kick fades over its steps: factors 1, 0.8, 0.6, 0.4, 0.2 of the push, then
// nothing. A floating 1 kg ball 1 m right of the pad's centre, pushed 10 N a metre.
TEST_F(PadsAndZonesTest, BouncerPushFadesOverItsSteps) {
    engine::PhysicsWorld::Get().SetGravity({0, 0});
    Bouncy* pad = Pad({0, 0}, 3.0f);
    pad->_bounceForce = 10.0f;
    engine::Rigidbody* ball = Ball({1, 5});
    Physics(1);
    engine::Collision touch;
    touch.OtherBody = ball;
    touch.OtherObject = &ball->Owner();
    touch.Contacts.push_back({{1.0f, 0.0f}, {0.0f, 1.0f}, 0.0f});
    pad->OnContactBegin(touch);
    const float step = 10.0f * 0.02f;  // m/s a full-strength step adds
    float before = ball->Velocity().x;
    for (float factor : {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}) {
        Physics(1);
        EXPECT_NEAR(ball->Velocity().x - before, factor * step, 1e-4f) << factor;
        before = ball->Velocity().x;
    }
}

TEST_F(PadsAndZonesTest, BoostKicksOnlyWholeVehicleParts) {
    // 1000 + 2000 x 3 of the rules' force for one step is 7000 / 4 N x 0.02 s on 3 kg.
    const float kick = 7000.0f / 4.0f * 0.02f / 3.0f;
    struct Case {
        const char* what;
        float angle;
        glm::vec2 expected;
    };
    // The kick works out at 1750 x 0.02 / 3, about 11.67 m/s.
    for (Case c : {Case{"part", 0.0f, {kick, 0.0f}}, Case{"turned", 90.0f, {0.0f, kick}},
                   Case{"broken", 0.0f, {0.0f, 0.0f}}, Case{"plain", 0.0f, {0.0f, 0.0f}}}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        Zone<SpeedBoost>({3, 0}, {1, 4}, c.angle);
        std::string what = c.what;
        engine::Rigidbody* body = nullptr;
        if (what == "plain") {
            body = Box({0, 0}, {0.5f, 0.5f}, 3.0f);
            body->SetUseGravity(false);
        } else {
            body = VehicleBox({0, 0}, 3.0f);
            if (what == "broken") {
                // Held to the world by a joint that gives way at once.
                auto* joint = body->Owner().AddComponent<engine::FixedJoint>();
                joint->SetBreakForce(0.001f);
                body->SetVelocity({5, 0});
                // At 5 m/s two steps cover at most 0.2 m, so the joint breaks well before the part
                // reaches the zone, whose near face is at x = 2.5.
                Physics(2);
                ASSERT_TRUE(body->Owner().GetComponent<VehiclePart>()->IsBroken());
            }
        }
        // The joint may have slowed the part, so the launch speed is set again and the gain is
        // measured from a known value.
        body->SetVelocity({5, 0});
        // The front of the box has 2.25 m to go to the upright zone, 0.45 s at 5 m/s, so 60 steps
        // (1.2 s) are enough to get there.
        Physics(60);
        glm::vec2 gained = body->Velocity() - glm::vec2(5, 0);
        EXPECT_NEAR(gained.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(gained.y, c.expected.y, 0.05f) << c.what;
    }
}

TEST_F(PadsAndZonesTest, WindLiftsAtItsCentreAndFadesWithDistance) {
    Wind* fan = Zone<Wind>({0, 2}, {4, 4});
    fan->_force = {0, 100};  // 25 N at the centre
    fan->_random = 0;
    // The three values fit 1 - distance / 4, whatever the box's shape: the last point lies outside
    // the zone and is still a valid question.
    EXPECT_FLOAT_EQ(fan->Falloff({0, 2}), 1.0f);
    EXPECT_FLOAT_EQ(fan->Falloff({0, 4}), 0.5f);
    EXPECT_FLOAT_EQ(fan->Falloff({4, 2}), 0.0f);
    EXPECT_NEAR(fan->Push({0, 2}).y, 25.0f, 1e-3f);

    engine::Rigidbody* centre = Box({0, 2}, {0.3f, 0.3f}, 1.0f, "centre");
    // This box overlaps the zone's lower right corner, so the wind does reach it, only too weakly.
    engine::Rigidbody* edge = Box({1.9f, 0.2f}, {0.3f, 0.3f}, 1.0f, "edge");
    Physics(10);
    EXPECT_GT(centre->Velocity().y, 1.0f);
    EXPECT_LT(edge->Velocity().y, 0.0f);  // 2.6 m off the centre: 8.6 N cannot hold 1 kg up
}

TEST_F(PadsAndZonesTest, PausedWindPushesNothing) {
    Zone<Wind>({0, 0}, {4, 4})->_force = {200, 0};
    engine::Rigidbody* box = Box({0, 0});
    box->SetUseGravity(false);
    // The wind gets two steps first, so the pause is tested on a box already inside a working
    // zone.
    Physics(2);
    engine::Time::SetTimeScale(0.0f);
    glm::vec2 before = box->Velocity();
    Step(30);
    EXPECT_EQ(box->Velocity(), before);
}

TEST_F(PadsAndZonesTest, WindHurtsADollPartAsItEnters) {
    // The pass with no damage is the control: it shows that standing on the floor scores no hits
    // of its own in these few steps.
    for (int damage : {50, 0}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        Floor({0, -5}, {40, 10});
        Doll* doll = MakeDoll("Simple", "1 Standing", {0.0f, 0.0f});
        ASSERT_NE(doll, nullptr);
        Step(2);
        doll->StartSimulate(0.0f);
        // The counter listens before the zone exists, so a hit scored on the very first overlap is
        // counted.
        HitCounter counter(*doll);
        auto* wind = Zone<Wind>({0, 1.8f}, {0.5f, 0.5f});
        wind->_damage = damage;
        wind->_force = {0, 0};
        Physics(3);
        if (damage > 0)
            EXPECT_GE(counter.hits, 1);
        else
            EXPECT_EQ(counter.hits, 0);
    }
}

}  // namespace
}  // namespace hazardtest
