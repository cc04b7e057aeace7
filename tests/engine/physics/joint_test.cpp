// Hinges (springs, motors, limits), fixed joints, breaking and destruction.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physicstest::PhysicsTest;
using physicstest::Recorder;

namespace {

class PhysicsJointTest : public PhysicsTest {
protected:
    /// A limb hanging from a fixed torso by a hinge at its top end, like a doll's arm.
    HingeJoint* Limb(float mass, float length, glm::vec2 at = {0, 0}) {
        auto* torso = GameObject::Create("torso");
        torso->GetTransform().SetPosition({at, 0});
        torso->AddComponent<Rigidbody>()->SetKinematic(true);
        torso->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f});
        auto* limb = GameObject::Create("limb");
        limb->GetTransform().SetPosition({at.x, at.y - length * 0.5f, 0});
        auto* body = limb->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetMaxAngularVelocity(50);
        auto* shape = limb->AddComponent<CapsuleCollider>();
        shape->SetRadius(0.08f);
        shape->SetHeight(length);
        auto* hinge = limb->AddComponent<HingeJoint>();
        hinge->SetAnchor({0, length * 0.5f});
        hinge->SetConnectedBody(torso->GetComponent<Rigidbody>());
        return hinge;
    }
};

struct SpringCase {
    float spring, damper, target, mass, length;
};

// Strength and damper as the doll's behaviours set them (their tables times 10, the
// riding ones also times a pose strength of up to 2), on limbs from foot to leg.
const SpringCase springCases[] = {
    {50, 0, 5, 0.5f, 0.25f},     // foot, curled
    {100, 0, 65, 1.5f, 0.6f},    // lower arm, curled
    {200, 0, 125, 3, 0.8f},      // upper leg, curled
    {300, 0, -25, 3, 0.7f},      // spine, curled
    {100, 10, 40, 1.5f, 0.6f},   // arm on the vehicle
    {600, 60, -30, 3, 0.8f},     // spine on the vehicle at pose strength 2
    {200, 40, 90, 1.5f, 0.6f},   // arm flailing
    {300, 60, 75, 3, 0.8f},      // leg flailing
    {300, 60, -60, 0.5f, 0.25f}, // the leg's values on a light part
};

TEST_F(PhysicsJointTest, HingeSpringBringsALimbToItsTargetWithoutOscillatingAway) {
    PhysicsWorld::Get().SetGravity({0, 0});
    for (const SpringCase& c : springCases) {
        SCOPED_TRACE("spring " + std::to_string(c.spring) + " damper " + std::to_string(c.damper) + " target " +
                     std::to_string(c.target) + " mass " + std::to_string(c.mass));
        World::Get().Reset();
        HingeJoint* hinge = Limb(c.mass, c.length);
        hinge->SetUseSpring(true);
        hinge->SetSpring({c.spring, c.damper, c.target});

        float start = std::fabs(c.target);
        float worst = 0, lateWorst = 0, earlyWorst = 0;
        for (int step = 0; step < 250; ++step) {
            Physics(1);
            float error = std::fabs(std::remainder(hinge->Angle() - c.target, 360.0f));
            ASSERT_TRUE(std::isfinite(error));
            worst = std::max(worst, error);
            if (step >= 25 && step < 75) earlyWorst = std::max(earlyWorst, error);
            if (step >= 200) lateWorst = std::max(lateWorst, error);
        }
        EXPECT_LE(worst, start + 0.5f) << "never swings farther from the target than it started";
        EXPECT_LE(lateWorst, std::max(earlyWorst, 0.5f)) << "the swing never grows";
        EXPECT_LT(lateWorst, c.damper > 0 ? 0.5f : 3.0f) << "settles at the target";
    }
}

TEST_F(PhysicsJointTest, SpringTargetsChangedEveryHalfSecondStayBounded) {
    // The flailing cycle: a leg swung between two targets for five seconds, under gravity.
    HingeJoint* hinge = Limb(3, 0.8f);
    hinge->SetUseSpring(true);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-90, 120});
    Rigidbody* leg = hinge->Body();
    float lowest = 1e9f, highest = -1e9f;
    for (int swing = 0; swing < 10; ++swing) {
        hinge->SetSpring({300, 60, swing % 2 ? 75.0f : -25.0f});
        for (int step = 0; step < 25; ++step) {
            Physics(1);
            lowest = std::min(lowest, hinge->Angle());
            highest = std::max(highest, hinge->Angle());
            ASSERT_LT(std::fabs(leg->AngularVelocity()), 30.0f);
        }
        // Each half second gets most of the way there.
        EXPECT_NEAR(hinge->Angle(), swing % 2 ? 75.0f : -25.0f, 12.0f);
    }
    EXPECT_GT(lowest, -35.0f);
    EXPECT_LT(highest, 85.0f);

    // Holding the present angle (a spring aimed at the current angle).
    float now = hinge->Angle();
    hinge->SetSpring({300, 30, now});
    Physics(20);
    EXPECT_NEAR(hinge->Angle(), now, 3.0f);
    // Switched off, the limb swings down under gravity.
    hinge->SetUseSpring(false);
    float nearest = 180;
    for (int step = 0; step < 60; ++step) {
        Physics(1);
        nearest = std::min(nearest, std::fabs(hinge->Angle()));
    }
    EXPECT_LT(nearest, 5.0f);
}

TEST_F(PhysicsJointTest, SpringLetGoOrRetargetedUnderLoadDoesNotThrowTheLimb) {
    // A sprung limb held at its far end by a hand dragged about: the hinge and its spring
    // share the load at one anchor. Dropping or re-aiming the spring afterwards must leave
    // the limb moving as gravity says, not flung by what the hinge had carried.
    for (bool retarget : {false, true}) {
        SCOPED_TRACE(retarget ? "re-aimed" : "let go");
        HingeJoint* hinge = Limb(0.7f, 0.3f, {retarget ? 5.0f : 0.0f, 0});
        hinge->SetUseLimits(true);
        hinge->SetLimits({0, 150});
        hinge->SetUseSpring(true);
        hinge->SetSpring({50, 10, -60});
        Rigidbody* limb = hinge->Body();
        auto* hand = GameObject::Create("hand");
        hand->GetTransform().SetPosition({limb->Position() + glm::vec2(0, -0.15f), 0});
        auto* handBody = hand->AddComponent<Rigidbody>();
        handBody->SetKinematic(true);
        auto* hold = limb->Owner().AddComponent<FixedJoint>();
        hold->SetAnchor({0, -0.15f});
        hold->SetConnectedBody(handBody);
        const glm::vec2 rest = handBody->Position();
        for (int step = 0; step < 200; ++step) {
            handBody->MovePosition(rest + 0.3f * glm::vec2(std::cos(step * 0.3f), std::sin(step * 0.2f)));
            Physics(1);
        }
        engine::World::Destroy(hold);
        Physics(1);
        limb->SetVelocity({0, 0});
        limb->SetAngularVelocity(0);
        if (retarget) hinge->SetSpring({50, 10, 60});
        else hinge->SetUseSpring(false);
        Physics(1);
        EXPECT_LT(glm::length(limb->Velocity()), 1.0f);
    }
}

TEST_F(PhysicsJointTest, HingeLimitsHoldTheAngle) {
    HingeJoint* hinge = Limb(1, 0.6f);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-10, 30});
    hinge->Body()->AddTorque(40, ForceMode::Impulse);
    Physics(30);
    EXPECT_LE(hinge->Angle(), 31.0f);
    hinge->Body()->AddTorque(-80, ForceMode::Impulse);
    Physics(30);
    EXPECT_GE(hinge->Angle(), -11.0f);
}

TEST_F(PhysicsJointTest, MotorReachesWheelTargetSpeed) {
    PhysicsWorld::Get().SetMinSubSteps(1);  // the motor's target alone must ask for more
    auto* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody>();
    body->SetMaxAngularVelocity(200);
    wheel->AddComponent<CircleCollider>()->SetRadius(0.3f);
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->SetUseMotor(true);
    hinge->SetMotor({-6000, 50, false});
    Physics(50);
    EXPECT_NEAR(hinge->Velocity(), -6000, 6000 * 0.01f);
    EXPECT_NEAR(body->AngularVelocity(), glm::radians(-6000.0f), 1.0f);
    EXPECT_EQ(PhysicsWorld::Get().LastSubSteps(), 2) << "Box2D caps a 50 Hz step at 78 rad/s";
    EXPECT_NEAR(wheel->GetTransform().Position().y, 0.0f, 1e-3f) << "held at the world anchor";

    // Free spin: a wheel turning faster than the target is not braked.
    hinge->SetMotor({-6000, 50, true});
    body->SetAngularVelocity(glm::radians(-8000.0f));
    Physics(10);
    EXPECT_LT(hinge->Velocity(), -7800);
    hinge->SetMotor({-6000, 50, false});
    Physics(10);
    EXPECT_NEAR(hinge->Velocity(), -6000, 60);
}

struct BreakCase {
    const char* name;
    bool hinge;
};

TEST_F(PhysicsJointTest, JointBreaksInTheStepItsLoadPassesTheLimitAndReportsOnce) {
    for (BreakCase c : {BreakCase{"fixed", false}, BreakCase{"hinge", true}}) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        // A 2 kg weight hanging from the world by a joint at its top; a growing pull adds
        // 2 N to its load each step.
        auto* weight = GameObject::Create("weight");
        auto* body = weight->AddComponent<Rigidbody>();
        body->SetMass(2);
        weight->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
        Joint* joint = c.hinge ? static_cast<Joint*>(weight->AddComponent<HingeJoint>())
                               : static_cast<Joint*>(weight->AddComponent<FixedJoint>());
        joint->SetAnchor({0, 0.25f});
        joint->SetBreakForce(60);
        auto* ear = weight->AddComponent<Recorder>();
        Handle<Joint> handle(joint);

        float pull = 0, lastLoad = 0;
        int steps = 0;
        // The broken joint frees itself at the end of its frame: ask through the handle.
        while (handle && !handle->IsBroken() && steps < 100) {
            lastLoad = glm::length(handle->ReactionForce());
            pull += 2;
            body->AddForce({0, -pull});
            Physics(1);
            ++steps;
        }
        ASSERT_EQ(ear->breaks, 1) << "broke within 100 steps";
        EXPECT_LE(lastLoad, 60.0f) << "held while below the limit";
        EXPECT_GT(ear->breakForce, 60.0f);
        EXPECT_LT(ear->breakForce, 60.0f + 2.5f) << "broke within one step's growth of the load";
        EXPECT_NEAR(ear->breakForce, 2 * 9.81f + pull, 1.0f) << "the reported force is the load";
        EXPECT_EQ(ear->breaks, 1);
        EXPECT_FALSE(handle) << "destroyed at the end of the frame";
        Physics(30);
        EXPECT_EQ(ear->breaks, 1);
        EXPECT_LT(body->Position().y, -1.0f) << "falls free";
    }
}

TEST_F(PhysicsJointTest, BreakTorquePassedBreaksAWeldedBeam) {
    // A 1 kg, 2 m beam welded to the world at its left end: gravity gives 9.81 N m.
    for (float limit : {10.5f, 9.0f}) {
        World::Get().Reset();
        auto* beam = GameObject::Create("beam");
        beam->GetTransform().SetPosition({1, 0, 0});
        beam->AddComponent<Rigidbody>();
        beam->AddComponent<BoxCollider>()->SetSize({2, 0.1f});
        auto* weld = beam->AddComponent<FixedJoint>();
        weld->SetAnchor({-1, 0});
        weld->SetBreakTorque(limit);
        Physics(30);
        EXPECT_EQ(weld->IsBroken(), limit < 9.81f) << limit;
        if (!weld->IsBroken()) {
            EXPECT_NEAR(std::fabs(weld->ReactionTorque()), 9.81f, 0.2f);
        }
    }
}

TEST_F(PhysicsJointTest, JointDestroyedByCodeLetsGoAtOnceAndItsReferenceReadsNone) {
    Time::SetTimeScale(10);  // several steps in one frame
    auto* weight = GameObject::Create("weight");
    auto* body = weight->AddComponent<Rigidbody>();
    weight->AddComponent<BoxCollider>();
    auto* joint = weight->AddComponent<FixedJoint>();
    Handle<FixedJoint> handle(joint);
    Step(1, 0.02);
    ASSERT_NEAR(body->Position().y, 0.0f, 1e-3f);

    World::Destroy(joint);
    Step(1, 0.1);  // 12 steps, the joint gone from the first of them
    EXPECT_NEAR(body->Position().y, -0.5f * 9.81f * 0.24f * 0.24f, 0.03f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(weight->GetComponent<Joint>(), nullptr);
}

TEST_F(PhysicsJointTest, JointWhoseConnectedBodyIsDestroyedGoesSlack) {
    HingeJoint* hinge = Limb(1, 0.6f, {0, 5});
    Rigidbody* limb = hinge->Body();
    Physics(5);
    ASSERT_TRUE(hinge->IsJoined());
    World::Destroy(&hinge->ConnectedBody()->Owner());
    Physics(30);
    EXPECT_FALSE(hinge->IsJoined());
    EXPECT_EQ(hinge->ConnectedBody(), nullptr);
    EXPECT_LT(limb->Position().y, 3.5f) << "not pinned to the world where the torso was";
}

TEST_F(PhysicsJointTest, FixedJointAddedAtRunTimeHoldsTwoBodiesTogether) {
    Ground();
    Rigidbody* cart = Box("cart", {0, 0.5f}, {2, 1}, 10);
    Rigidbody* rider = Box("rider", {0, 1.5f}, {0.5f, 1}, 1);
    Physics(10);
    auto* hold = rider->Owner().AddComponent<FixedJoint>();
    hold->SetConnectedBody(cart);
    hold->SetAnchor({0, -0.5f});
    hold->SetBreakForce(5000);
    cart->SetVelocity({5, 0});
    rider->SetVelocity({5, 0});
    Physics(25);
    glm::vec2 gap = rider->Position() - cart->Position();
    EXPECT_NEAR(gap.x, 0.0f, 0.05f);
    EXPECT_NEAR(gap.y, 1.0f, 0.05f);
    cart->SetVelocity({0, 0});  // a sudden stop
    Physics(5);
    EXPECT_NEAR((rider->Position() - cart->Position()).x, 0.0f, 0.1f);
}

}  // namespace
