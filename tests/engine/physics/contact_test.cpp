// Contacts and triggers: what listeners hear, when, and that begins and ends balance.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physicstest::PhysicsTest;
using physicstest::Recorder;

namespace {

using PhysicsContactTest = PhysicsTest;

TEST_F(PhysicsContactTest, DroppedBoxReportsImpactSpeedAndBothCornerPoints) {
    auto* ground = Ground();
    auto* groundEar = ground->AddComponent<Recorder>();
    const float height = 2.0f;
    Rigidbody* box = Box("box", {0, 0.5f + height});
    box->SetAngularDrag(0);
    auto* boxEar = box->Owner().AddComponent<Recorder>();

    Physics(60);
    ASSERT_EQ(boxEar->begins, 1);
    ASSERT_EQ(groundEar->begins, 1);
    const float expected = std::sqrt(2.0f * 9.81f * height);
    // The box's own view: it moves down relative to the ground, pushed up by it.
    EXPECT_NEAR(boxEar->firstBegin.relativeVelocity.y, -expected, 0.15f);
    EXPECT_NEAR(boxEar->firstBegin.relativeVelocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(groundEar->firstBegin.relativeVelocity.y, expected, 0.15f);
    EXPECT_EQ(boxEar->firstBegin.other, "ground");

    ASSERT_EQ(boxEar->firstBegin.points.size(), 2u);
    float xs[2];
    for (int i = 0; i < 2; ++i) {
        const ContactPoint& p = boxEar->firstBegin.points[i];
        xs[i] = p.Point.x;
        EXPECT_NEAR(p.Point.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.Normal.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.Normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(groundEar->firstBegin.points[i].Normal.y, -1.0f, 1e-4f);
    }
    EXPECT_NEAR(std::min(xs[0], xs[1]), -0.5f, 0.02f);
    EXPECT_NEAR(std::max(xs[0], xs[1]), 0.5f, 0.02f);

    // Resting: a stay every step after the begin, with the contact points, no new begin.
    int stays = boxEar->stays;
    Physics(5);
    EXPECT_EQ(boxEar->stays, stays + 5);
    EXPECT_EQ(boxEar->begins, 1);
    EXPECT_EQ(boxEar->lastStay.points.size(), 2u);
    EXPECT_EQ(boxEar->ends, 0);

    // Lifted away: one end on each side.
    box->GetTransform().SetPosition({0, 5, 0});
    Physics(1);
    EXPECT_EQ(boxEar->ends, 1);
    EXPECT_EQ(groundEar->ends, 1);
}

TEST_F(PhysicsContactTest, FastBodiesDoNotTunnelThroughThinGround) {
    for (float speed : {50.0f, 200.0f, 600.0f}) {
        World::Get().Reset();
        Ground({0, 0}, {40, 0.05f}, "thin floor");
        Rigidbody* pellet = Ball("pellet", {0, 5}, 0.05f, 0.1f);
        pellet->SetVelocity({3, -speed});
        Physics(20);
        EXPECT_GT(pellet->Position().y, 0.0f) << speed;
    }
}

TEST_F(PhysicsContactTest, DisabledOrDestroyedColliderEndsItsContactsAtOnce) {
    auto* ground = Ground();
    auto* groundEar = ground->AddComponent<Recorder>();
    Rigidbody* a = Box("a", {-2, 0.5f});
    Rigidbody* b = Box("b", {2, 0.5f});
    Physics(10);
    ASSERT_EQ(groundEar->begins, 2);

    a->Owner().GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(groundEar->ends, 1) << "ended without waiting for a step";

    World::Destroy(&b->Owner());
    EXPECT_EQ(groundEar->ends, 1) << "destruction is deferred to the end of the frame";
    Physics(1);
    EXPECT_EQ(groundEar->ends, 2);

    // Enabled again, the first box touches anew.
    a->Owner().GetComponent<BoxCollider>()->SetEnabled(true);
    Physics(2);
    EXPECT_EQ(groundEar->begins, 3);
    EXPECT_EQ(groundEar->ends, 2);
}

TEST_F(PhysicsContactTest, HandlersMayDestroyAndCreateBodiesDuringDelivery) {
    // A listener that removes what hit it and drops a new ball in its place.
    struct Eater : Component, PhysicsListener {
        int eaten = 0;
        void OnContactBegin(const Collision& c) override {
            ++eaten;
            World::Destroy(c.OtherObject);
            if (eaten < 3) {
                auto* go = GameObject::Create("ball " + std::to_string(eaten));
                go->GetTransform().SetPosition({0, 3, 0});
                go->AddComponent<Rigidbody>();
                go->AddComponent<CircleCollider>();
            }
        }
    };
    auto* eater = Ground()->AddComponent<Eater>();
    Ball("ball 0", {0, 3});
    Physics(200);
    EXPECT_EQ(eater->eaten, 3);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0);
}

TEST_F(PhysicsContactTest, SwitchingKinematicAndDynamicMidRun) {
    auto* ground = Ground();
    auto* groundEar = ground->AddComponent<Recorder>();
    Rigidbody* box = Box("box", {0, 3});
    Physics(60);
    ASSERT_EQ(groundEar->begins, 1);
    ASSERT_NEAR(box->Position().y, 0.5f, 0.02f);

    // Kinematic: no contact with static ground, so the touch ends; it stays where it is put.
    box->SetKinematic(true);
    EXPECT_EQ(box->Velocity(), glm::vec2(0.0f));
    box->MovePosition({1, 2});
    Physics(1);
    EXPECT_EQ(groundEar->ends, 1);
    EXPECT_NEAR(box->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(box->Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(box->GetTransform().Position().y, 2.0f, 1e-5f);
    Physics(30);
    EXPECT_NEAR(box->Position().y, 2.0f, 1e-5f) << "gravity does not act on a kinematic body";

    // A written velocity moves a kinematic body like a platform.
    box->SetVelocity({0, 1});
    Physics(10);
    EXPECT_NEAR(box->Position().y, 2.2f, 1e-4f);
    box->SetVelocity({0, 0});

    // Dynamic again: it falls and lands once more.
    box->SetKinematic(false);
    Physics(80);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_EQ(groundEar->begins, 2);
    EXPECT_EQ(groundEar->ends, 1);
}

TEST_F(PhysicsContactTest, LayerMatrixKeepsDepthsApartAndCanIgnoreItsOwnLayer) {
    Ground();
    Rigidbody* lower = Box("lower", {0, 0.5f});
    Rigidbody* upper = Box("upper", {0, 2.0f});
    lower->Owner().SetLayer(8);
    upper->Owner().SetLayer(9);
    PhysicsWorld::Get().IgnoreLayerCollision(8, 9);
    Physics(60);
    EXPECT_NEAR(upper->Position().y, 0.5f, 0.01f) << "fell through the other layer onto the ground";

    // Letting them collide again pushes them apart; then a layer that ignores itself.
    PhysicsWorld::Get().IgnoreLayerCollision(8, 9, false);
    Physics(60);
    EXPECT_GT(std::fabs(upper->Position().x - lower->Position().x) + std::fabs(upper->Position().y - lower->Position().y),
              0.9f);

    upper->GetTransform().SetPosition({5, 2, 0});
    auto* third = Box("third", {5, 0.5f});
    third->Owner().SetLayer(9);
    PhysicsWorld::Get().IgnoreLayerCollision(9, 9);
    EXPECT_TRUE(PhysicsWorld::Get().GetIgnoreLayerCollision(9, 9));
    Physics(60);
    EXPECT_NEAR(upper->Position().y, 0.5f, 0.02f);

    // A layer changed at run time is filtered anew.
    upper->GetTransform().SetPosition({5, 2, 0});
    upper->Owner().SetLayer(0);
    Physics(60);
    EXPECT_NEAR(upper->Position().y, 1.5f, 0.02f);
}

TEST_F(PhysicsContactTest, TriggerReportsEnterStayAndExitWithoutStoppingAnything) {
    auto* zone = GameObject::Create("zone");
    zone->GetTransform().SetPosition({0, 5, 0});
    auto* zoneShape = zone->AddComponent<BoxCollider>();
    zoneShape->SetSize({4, 1});
    zoneShape->SetTrigger(true);
    auto* zoneEar = zone->AddComponent<Recorder>();
    // Static scenery under a static trigger reports nothing.
    Ground({0, 5}, {1, 0.2f}, "ledge inside the zone");

    Rigidbody* ball = Ball("ball", {1.5f, 8}, 0.25f);
    auto* ballEar = ball->Owner().AddComponent<Recorder>();
    Physics(100);
    EXPECT_EQ(zoneEar->enters, 1);
    EXPECT_EQ(zoneEar->exits, 1);
    EXPECT_GT(zoneEar->triggerStays, 0);
    EXPECT_EQ(ballEar->enters, 1) << "the entering collider hears it too";
    EXPECT_EQ(ballEar->exits, 1);
    ASSERT_EQ(zoneEar->entered.size(), 1u);
    EXPECT_EQ(zoneEar->entered[0], "ball");
    EXPECT_LT(ball->Position().y, 4.0f) << "a trigger stops nothing";
    EXPECT_EQ(zoneEar->begins, 0);
}

TEST_F(PhysicsContactTest, TriggerSwitchedOffOrTurnedSolidEndsItsOverlapsAtOnce) {
    auto* zone = GameObject::Create("zone");
    auto* zoneShape = zone->AddComponent<BoxCollider>();
    zoneShape->SetSize({10, 10});
    zoneShape->SetTrigger(true);
    auto* zoneEar = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("ball", {0, 0});
    ball->SetUseGravity(false);
    Physics(2);
    ASSERT_EQ(zoneEar->enters, 1);

    zoneShape->SetEnabled(false);
    EXPECT_EQ(zoneEar->exits, 1);
    zoneShape->SetEnabled(true);
    Physics(1);
    EXPECT_EQ(zoneEar->enters, 2);

    // Changing kind ends the overlaps at once; they begin anew at the next step. A
    // kinematic body's trigger finds static scenery too.
    ball->SetKinematic(true);
    ball->Owner().GetComponent<CircleCollider>()->SetTrigger(true);
    EXPECT_EQ(zoneEar->exits, 2);
    Ground({0, 0}, {1, 1}, "post");
    auto* ballEar = ball->Owner().AddComponent<Recorder>();
    Physics(2);
    EXPECT_EQ(zoneEar->enters, 3);
    EXPECT_EQ(ballEar->enters, 2) << "the zone and the post";

    zoneShape->SetTrigger(false);
    EXPECT_EQ(zoneEar->exits, 3);
}

TEST_F(PhysicsContactTest, TriggerStaysComeInTheOrderTheCollidersWereMade) {
    // Bodies in a zone hear its stays in the order they were made, wherever the ids
    // stand, so a run plays the same after any number of objects made before it.
    struct StayOrder : engine::Component, engine::PhysicsListener {
        std::vector<uint64_t> ids;
        void OnTriggerStay(Collider& other) override { ids.push_back(other.InstanceId()); }
    };
    for (int before : {0, 7, 300}) {
        ResetEngine();
        PhysicsWorld::Get().Reset();
        for (int i = 0; i < before; ++i) GameObject::Create("made before");
        auto* zone = GameObject::Create("zone");
        auto* zoneShape = zone->AddComponent<BoxCollider>();
        zoneShape->SetSize({20, 4});
        zoneShape->SetTrigger(true);
        auto* order = zone->AddComponent<StayOrder>();
        for (int i = 0; i < 12; ++i) Ball("ball " + std::to_string(i), {-8.0f + 1.4f * i, 0})->SetUseGravity(false);
        Physics(2);
        order->ids.clear();
        Physics(1);
        ASSERT_EQ(order->ids.size(), 12u) << before;
        EXPECT_TRUE(std::is_sorted(order->ids.begin(), order->ids.end())) << before;
    }
}

}  // namespace
