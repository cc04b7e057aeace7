// Bodies: forces, drag, explosions, axis locks, mass, and keeping step with transforms.
#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// Gravity goes to zero after the base set-up, so in these tests a velocity changes only through
// what the test itself applies. A test that needs weight sets gravity again in its own body.
class RigidbodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        PhysicsWorld::Get().SetGravity({0, 0});
    }
};

// Traced with the numbers in the table below: Force gives 10 * 0.02 / 2 = 0.1, Acceleration
// ignores mass and gives 0.2, Impulse ignores the step length and gives 10 / 2 = 5, and
// VelocityChange ignores both and gives 10.
struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s, pushing 10 on a 2 kg body
};

// A small fast ball against a thin wall that is itself a moving body: only the
// continuous setting stops it passing through in one step.
TEST_F(RigidbodyTest, ContinuousCollisionStopsAFastBodyAtAThinMovingOne) {
    for (bool continuous : {false, true}) {
        ResetEngine();
        PhysicsWorld::Get().Reset();
        // SetUp's zero gravity was set before this reset, so it is set again for each pass.
        PhysicsWorld::Get().SetGravity({0, 0});
        Rigidbody* wall = Box("wall", {3, 0}, {0.05f, 4}, 50);
        Rigidbody* ball = Ball("ball", {0, 0}, 0.05f, 0.1f);
        ball->SetContinuousCollision(continuous);
        EXPECT_EQ(ball->ContinuousCollision(), continuous);
        Physics(1);
        // At 95 units a second the ball moves 1.9 in a step of 0.02 s, from 0 to 1.9 to 3.8. The
        // wall covers only about 2.975 to 3.025, so no step ends with the two touching, and a
        // check of end positions alone finds no contact.
        ball->SetVelocity({95, 0});
        Physics(5);
        EXPECT_EQ(ball->Position().x < wall->Position().x, continuous) << "continuous " << continuous;
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    const ModeCase cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The reset clears the previous case's box, so body has to be assigned afresh before it is
        // used again.
        World::Get().Reset();
        Rigidbody* body = Box("box", {0, 0}, {1, 1}, 2);
        body->SetAngularDrag(0);
        body->AddForce({10, 0}, c.mode);
        Physics(1);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, c.expectedSpeed * 1e-3f);
        // No force is added before this second step. A force that stayed on the body would double
        // the speed here, for example 0.1 to 0.2 in Force mode.
        Physics(1);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, c.expectedSpeed * 1e-3f) << "a force lasts one step";

        // The same modes for turning, against the box's inertia (2 kg, 1 m square: about 1/3).
        World::Get().Reset();
        body = Box("box", {0, 0}, {1, 1}, 2);
        body->SetAngularDrag(0);
        // The Impulse case reaches about 10 / (1/3) = 30 rad/s, which the default limit of 7 would
        // clip. Angular drag is off for a like reason: it would eat into the expected spin.
        body->SetMaxAngularVelocity(100);
        // The expected spins divide by the inertia the body reports, so a small deviation from the
        // ideal 1/3 is allowed once here and does not widen the check on the spin.
        float inertia = body->Inertia();
        ASSERT_NEAR(inertia, 2.0f / 6.0f, 0.02f);
        body->AddTorque(10, c.mode);
        Physics(1);
        // Only Force and Impulse depend on inertia: about 0.6 and 30 rad/s. The other two set the
        // spin directly, so their linear results, 0.2 and 10, hold for turning as well.
        float spin = c.mode == ForceMode::Force     ? 10 * 0.02f / inertia
                     : c.mode == ForceMode::Impulse ? 10 / inertia
                                                    : c.expectedSpeed;
        EXPECT_NEAR(body->AngularVelocity(), spin, spin * 2e-3f);
    }
}

TEST_F(RigidbodyTest, ForceAtAPointAlsoTurnsTheBody) {
    Rigidbody* body = Box("box", {0, 0}, {1, 1}, 1);
    // The push is upwards, half a unit right of the centre, so the turning impulse is 0.5 * 1 =
    // 0.5. The velocities are read without a physics step in between: an impulse acts at the call.
    body->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-4f);
    EXPECT_NEAR(body->AngularVelocity(), 0.5f / body->Inertia(), 1e-3f);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->GetTransform().SetEulerAngles({0, 0, 90});
    // The step carries the transform's new rotation into the body, which the relative force then
    // uses. Both velocities were cleared first, so the body stays at 90 degrees and the speeds
    // read below come from the new push alone.
    Physics(1);
    body->AddRelativeForce({1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f) << "the body's x axis points along world y now";
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, LargeDragStopsTheBodyAndNeverAddsEnergy) {
    // Multiplied by the 0.02 s step these drags run from 0.001 to 2e10. A plain update of v * (1 -
    // drag * dt) would change sign as soon as the product passed 1, as it does at 500, where it is
    // 10.
    for (float drag : {0.05f, 5.0f, 500.0f, 1e6f, 1e12f}) {
        SCOPED_TRACE(drag);
        World::Get().Reset();
        Rigidbody* body = Box("spinner", {0, 0}, {1, 1}, 1);
        body->SetMaxAngularVelocity(100);
        body->SetAngularDrag(drag);
        body->SetDrag(drag);
        body->SetAngularVelocity(50);
        body->SetVelocity({20, 0});
        float energy = 0.5f * 400 + 0.5f * body->Inertia() * 2500;
        for (int step = 0; step < 50; ++step) {
            Physics(1);
            float w = body->AngularVelocity(), v = body->Velocity().x;
            ASSERT_GE(w, 0.0f) << "never turns back";
            ASSERT_GE(v, 0.0f);
            float now = 0.5f * v * v + 0.5f * body->Inertia() * w * w;
            ASSERT_LE(now, energy * (1 + 1e-5f));
            // Each step is held against the one before and not against the start, so a rise in the
            // middle of the run fails even when the total is still below the first value.
            energy = now;
        }
        // The two small drags are left out because a second of simulation does not stop the body:
        // at 5, about 50 * exp(-5) = 0.34 rad/s is still there.
        if (drag >= 500) {
            EXPECT_LT(body->AngularVelocity(), 1e-3f);
        }
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFallingOffWithDistanceAndLiftsWithTheModifier) {
    Rigidbody* right = Box("right", {3, 0});
    Rigidbody* left = Box("left", {-3, 0});
    Rigidbody* near = Box("near", {0, -1.5f});
    Rigidbody* far = Box("far", {20, 0});
    // The strength falls linearly with the distance to the box's surface: 100 * (1 - 2.5 / 10) =
    // 75 at the sides and 100 * (1 - 1 / 10) = 90 for the near box. The far one's surface is 19.5
    // away, past the radius of 10.
    for (Rigidbody* b : {right, left, near, far}) b->AddExplosionForce(100, {0, 0}, 10, 0, ForceMode::Impulse);
    // Distances to the surfaces: 2.5 for the side boxes (falloff 0.75), 1 for the near one.
    EXPECT_NEAR(right->Velocity().x, 75.0f, 1e-3f);
    EXPECT_NEAR(right->Velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(left->Velocity().x, -75.0f, 1e-3f);
    EXPECT_NEAR(near->Velocity().y, -90.0f, 1e-3f);
    EXPECT_EQ(far->Velocity(), glm::vec2(0.0f)) << "beyond the radius";

    // An upward modifier lowers the blast's centre: bodies beside it are thrown up too.
    right->SetVelocity({0, 0});
    // The length stays 75, so the falloff is still taken from the given centre and the lowered one
    // sets only the direction. Measured from (0, -3), the surface would be about 3.5 away and the
    // push about 65.
    right->AddExplosionForce(100, {0, 0}, 10, 3, ForceMode::Impulse);
    glm::vec2 v = right->Velocity();
    EXPECT_NEAR(glm::length(v), 75.0f, 1e-3f);
    EXPECT_NEAR(v.y / v.x, 1.0f, 1e-4f) << "from (0, -3) towards (3, 0)";

    // Radius 0 reaches any distance at full force.
    far->AddExplosionForce(10, {0, 0}, 0, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(far->Velocity().x, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AxisLocksHoldUnderPushes) {
    Rigidbody* slider = Box("slider", {0, 0});
    // The impulse has equal x and y parts, so the same push that must leave x at 0 has to move the
    // box along y.
    slider->SetConstraints(Rigidbody::FreezePositionX | Rigidbody::FreezeRotationZ);
    slider->AddForceAtPosition({10, 10}, {0.5f, 0.5f}, ForceMode::Impulse);
    Physics(10);
    EXPECT_NEAR(slider->Position().x, 0.0f, 1e-6f);
    EXPECT_GT(slider->Position().y, 1.0f);
    EXPECT_EQ(slider->Rotation(), 0.0f);

    slider->SetConstraints(0);
    // With the locks cleared, ten steps at 5 units a second cover about 1 unit, well past the 0.5
    // asked for.
    slider->AddForce({5, 0}, ForceMode::VelocityChange);
    Physics(10);
    EXPECT_GT(slider->Position().x, 0.5f);
}

TEST_F(RigidbodyTest, SpinIsCappedByMaxAngularVelocity) {
    Rigidbody* body = Box("box", {0, 0});
    EXPECT_EQ(body->MaxAngularVelocity(), 7.0f);
    // Without a limit this impulse would give thousands of rad/s. The upper bound checks the cap,
    // and the lower one that the spin is cut to the cap and not to something far below it.
    body->AddTorque(1000, ForceMode::Impulse);
    Physics(1);
    EXPECT_LE(body->AngularVelocity(), 7.0f);
    EXPECT_GT(body->AngularVelocity(), 6.9f);
    body->SetMaxAngularVelocity(40);
    body->AddTorque(1000, ForceMode::Impulse);
    Physics(1);
    EXPECT_LE(body->AngularVelocity(), 40.0f);
    EXPECT_GT(body->AngularVelocity(), 39.9f);
}

TEST_F(RigidbodyTest, MassSpreadsOverTheCollidersAndTheCentreCanBeMoved) {
    auto* go = GameObject::Create("dumbbell");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(4);
    auto* heavy = GameObject::Create("heavy end", go);
    heavy->GetTransform().SetLocalPosition({2, 0, 0});
    heavy->AddComponent<BoxCollider>()->SetSize({1, 3});
    go->AddComponent<BoxCollider>()->SetSize({1, 1});
    // Areas 3 and 1: the centre sits three quarters of the way to the heavy end.
    EXPECT_NEAR(body->CenterOfMass().x, 1.5f, 0.01f);
    // The mass set on the body is the total that the colliders share, 3 and 1 here. It does not
    // grow with the number of colliders.
    EXPECT_NEAR(body->Native()->GetMass(), 4.0f, 1e-5f);
    // A centre set by hand replaces the one worked out from the colliders until ResetCenterOfMass
    // brings that one back.
    body->SetCenterOfMass({0, 0});
    EXPECT_NEAR(body->WorldCenterOfMass().x, 0.0f, 1e-5f);
    body->ResetCenterOfMass();
    EXPECT_NEAR(body->CenterOfMass().x, 1.5f, 0.01f);

    // The child collider rides with the body.
    body->SetAngularVelocity(1);
    // 25 steps at 1 rad/s turn the pair by about half a radian, so the heavy end must have moved
    // along an arc to stay 2 units from the body.
    Physics(25);
    EXPECT_NEAR(glm::distance(glm::vec2(heavy->GetTransform().Position()), body->Position()), 2.0f, 1e-3f);
    glm::vec2 above = glm::vec2(heavy->GetTransform().Position()) + glm::vec2(0, 5);
    auto hit = PhysicsWorld::Get().Raycast(above, {0, -1}, 10);
    ASSERT_TRUE(hit);
    // The ray strikes the child's collider, yet the hit names the Rigidbody on the parent, which
    // is the body that collider belongs to.
    EXPECT_EQ(hit->Body, body);
}

TEST_F(RigidbodyTest, TransformsAndBodiesKeepInStep) {
    PhysicsWorld::Get().SetGravity({0, -9.81f});
    // A dynamic body writes its placement back, keeping z and its own scale.
    Rigidbody* falling = Box("falling", {0, 10});
    falling->GetTransform().SetPosition({0, 10, 3});
    falling->GetTransform().SetLocalScale({2, 2, 1});
    // The step rebuilds the shape from the new scale: the unit box now measures 2 across.
    Physics(1);
    EXPECT_NEAR(falling->Owner().GetComponent<BoxCollider>()->Bounds().Size().x, 2.0f, 0.01f) << "scaled shape";
    falling->SetAngularVelocity(1);
    Physics(10);
    glm::vec3 p = falling->GetTransform().Position();
    EXPECT_NEAR(p.y, falling->Position().y, 1e-6f);
    EXPECT_LT(p.y, 9.9f);
    EXPECT_EQ(p.z, 3.0f);
    EXPECT_NEAR(falling->GetTransform().EulerAngles().z, falling->Rotation(), 1e-3f);
    // Rotation is in degrees while angular velocity is in radians: ten steps at 1 rad/s make 0.2
    // rad, or about 11 degrees.
    EXPECT_GT(falling->Rotation(), 5.0f);

    // Moving static scenery by its transform moves its shape.
    auto* wall = Ground({5, 0}, {1, 4}, "wall");
    wall->GetTransform().SetPosition({8, 0, 0});
    Physics(1);
    auto hit = PhysicsWorld::Get().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // The wall is 1 wide, so its near face is at 8 - 0.5 = 7.5. A shape left at the old place
    // would be hit at 4.5.
    EXPECT_NEAR(hit->Point.x, 7.5f, 1e-3f);

    // Moving a dynamic body's transform teleports it (it keeps its velocity).
    falling->GetTransform().SetPosition({-4, 20, 3});
    Physics(1);
    EXPECT_NEAR(falling->Position().x, -4.0f, 1e-5f);
    // The looser tolerance leaves room for the fall during this step: the kept speed of a little
    // over 2 units a second moves the body about 0.05.
    EXPECT_NEAR(falling->Position().y, 20.0f, 0.1f);

    // A body under a moving parent follows the parent as well as its own motion.
    auto* cart = GameObject::Create("cart");
    auto* rider = Box("rider", {0, 0});
    // A kinematic body is not pulled by gravity, so here the cart is the only thing that moves the
    // rider.
    rider->SetKinematic(true);
    rider->Owner().GetTransform().SetParent(&cart->GetTransform());
    cart->GetTransform().SetPosition({1, 1, 0});
    Physics(1);
    EXPECT_NEAR(rider->Position().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DrawnPlacementInterpolatesBetweenSteps) {
    Rigidbody* body = Box("mover", {0, 0});
    body->SetInterpolate(true);
    body->SetVelocity({1, 0});
    body->SetAngularDrag(0);
    Step(1, 0.02);  // one step: 0 -> 0.02
    // The first call leaves the body at 0.02 with 0 as its previous place. These 0.01 s are half a
    // step, so the drawn x is 0 + 0.5 * 0.02 = 0.01 while Position keeps the simulated value.
    Step(1, 0.01);  // half a step of game time, no physics step
    EXPECT_NEAR(body->Position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(body->InterpolatedPosition().x, 0.01f, 1e-4f) << "halfway from the last step to this one";
    glm::mat4 drawn = body->InterpolatedMatrix(body->Owner());
    // glm matrices are indexed by column first, so [3][0] is the x of the translation.
    EXPECT_NEAR(drawn[3][0], 0.01f, 1e-4f);
    body->SetInterpolate(false);
    // With interpolation off, the drawn place is simply that of the last step.
    EXPECT_NEAR(body->InterpolatedPosition().x, 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, BodyLeavingTheWorldBoundsIsSwitchedOff) {
    Log::SetConsoleSink(false);
    PhysicsWorld::Get().SetBounds({-100, -100}, {100, 100});
    Rigidbody* runaway = Box("runaway", {0, 0});
    runaway->SetVelocity({0, -500});
    Physics(30);
    EXPECT_FALSE(runaway->Native()->IsEnabled());
    float y = runaway->Position().y;
    Physics(5);
    // A body that is switched off is skipped by the simulation, so five more steps must leave y
    // exactly as it was.
    EXPECT_EQ(runaway->Position().y, y);
    runaway->GetTransform().SetPosition({0, 0, 0});
    runaway->SetVelocity({0, 0});
    // The move inside the bounds takes effect at the next step, which switches the body on again.
    // Its old downward speed is cleared first so that it does not head straight out once more.
    Physics(1);
    EXPECT_TRUE(runaway->Native()->IsEnabled()) << "moved back, it runs again";
    Log::SetConsoleSink(true);
}

}  // namespace
