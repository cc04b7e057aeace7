// Raycasts and circle overlaps: what they find, in which order, and what they skip.
#include "engine/physics/capsule_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/polygon_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // Lays everything along y 0.5 above a ground whose top is at 0. Going right from x 0, the zone
    // spans 0.75 to 1.25, the box 1.5 to 2.5 and the ball 4.5 to 5.5. The expected hits below are
    // these edges. Gravity is off so nothing shifts when a test does step.
    void SetUp() override {
        PhysicsTest::SetUp();
        PhysicsWorld::Get().SetGravity({0, 0});
        ground = Ground({0, -0.5f}, {40, 1});
        box = Box("box", {2, 0.5f});
        ball = Ball("ball", {5, 0.5f});
        // Layer 8 is bit 8 of a query's mask, so the ball can be picked or left out with 1u << 8.
        ball->Owner().SetLayer(8);
        zone = GameObject::Create("zone");
        zone->GetTransform().SetPosition({1, 0.5f, 0});
        auto* shape = zone->AddComponent<BoxCollider>();
        shape->SetSize({0.5f, 0.5f});
        shape->SetTrigger(true);
    }

    GameObject* ground = nullptr;
    Rigidbody* box = nullptr;
    Rigidbody* ball = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderWithPointNormalAndBody) {
    // The direction has length 3, yet the distance is expected in world units: 1.5 to the box's
    // left face, not 0.5 as a multiple of the direction.
    auto hit = PhysicsWorld::Get().Raycast({0, 0.5f}, {3, 0});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->HitCollider->Owner(), &box->Owner()) << "the trigger in front is skipped";
    EXPECT_EQ(hit->Body, box);
    EXPECT_NEAR(hit->Point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit->Normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit->Distance, 1.5f, 1e-3f);

    // At x -5 only the ground lies below, with its top at y 0.
    auto down = PhysicsWorld::Get().Raycast({-5, 3}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(&down->HitCollider->Owner(), ground);
    EXPECT_EQ(down->Body, nullptr) << "static scenery has no body";
    EXPECT_NEAR(down->Point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(down->Normal.y, 1.0f, 1e-5f);
}

TEST_F(PhysicsQueryTest, RaycastHonoursDistanceLayersTriggersAndStartsInside) {
    auto& world = PhysicsWorld::Get();
    EXPECT_FALSE(world.Raycast({0, 0.5f}, {1, 0}, 1.0f)) << "the box is 1.5 away";
    EXPECT_TRUE(world.Raycast({0, 0.5f}, {1, 0}, 1.6f));

    // The mask hides the nearer box, so the ray passes through it to the ball's left side at 5 -
    // 0.5 = 4.5.
    auto onlyBalls = world.Raycast({0, 0.5f}, {1, 0}, 100, 1u << 8);
    ASSERT_TRUE(onlyBalls);
    EXPECT_EQ(onlyBalls->Body, ball);
    EXPECT_NEAR(onlyBalls->Point.x, 4.5f, 1e-3f);

    // With triggers asked for, the zone comes before the box; its left edge is 1 - 0.25 = 0.75.
    auto withTriggers = world.Raycast({0, 0.5f}, {1, 0}, 100, PhysicsWorld::AllLayers, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(&withTriggers->HitCollider->Owner(), zone);
    EXPECT_NEAR(withTriggers->Point.x, 0.75f, 1e-3f);

    auto fromInside = world.Raycast({2, 0.5f}, {1, 0});
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->Body, ball) << "the box around the origin is not hit";

    // A zero vector cannot be normalised; the expected answer is no hit rather than an error.
    EXPECT_FALSE(world.Raycast({0, 0.5f}, {0, 0})) << "no direction";
    EXPECT_FALSE(world.Raycast({0, 0.5f}, {0, 1})) << "nothing above";
}

TEST_F(PhysicsQueryTest, EdgeChainIsSolidFromBothSides) {
    auto* wall = GameObject::Create("wall");
    wall->AddComponent<EdgeCollider>()->SetPoints({{10, 8}, {10, 10}, {10.5f, 12}});
    // The rays start at x 7 and x 13 at height 9, where the chain runs straight up at x 10. The
    // hit point is the same both times, while the normal flips to face the start of the ray.
    for (float side : {-1.0f, 1.0f}) {
        auto hit = PhysicsWorld::Get().Raycast({10 + 3 * side, 9}, {-side, 0});
        ASSERT_TRUE(hit) << side;
        EXPECT_NEAR(hit->Point.x, 10.0f, 1e-3f);
        EXPECT_NEAR(hit->Normal.x, side, 1e-4f) << "faces the ray";
    }
    // A ball thrown at it from either side bounces back.
    PhysicsWorld::Get().SetGravity({0, 0});
    Rigidbody* left = Ball("left", {8, 9}, 0.25f);
    Rigidbody* right = Ball("right", {12, 9}, 0.25f);
    left->SetVelocity({10, 0});
    right->SetVelocity({-10, 0});
    // Forty steps are 0.8 s. At speed 10 the left ball would be at x 16 without the wall, so
    // staying below 10 shows that it was stopped.
    Physics(40);
    EXPECT_LT(left->Position().x, 10.0f);
    EXPECT_GT(right->Position().x, 10.0f);
}

TEST_F(PhysicsQueryTest, OverlapCircleListsCollidersNearestFirst) {
    auto& world = PhysicsWorld::Get();
    // From (2.9, 0.9): the box's face 0.4 away, the ground 0.9, the ball's surface 1.64.
    auto found = world.OverlapCircle({2.9f, 0.9f}, 2.0f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->AttachedRigidbody(), box);
    EXPECT_EQ(&found[1]->Owner(), ground);
    EXPECT_EQ(found[1]->AttachedRigidbody(), nullptr);
    EXPECT_EQ(found[2]->AttachedRigidbody(), ball);

    auto withTriggers = world.OverlapCircle({2.9f, 0.9f}, 2.0f, PhysicsWorld::AllLayers, true);
    ASSERT_EQ(withTriggers.size(), 4u);
    // The zone's nearest corner, (1.25, 0.75), is about 1.66 away, just beyond the ball's 1.64, so
    // it comes last.
    EXPECT_EQ(&withTriggers[3]->Owner(), zone);

    // The inverted mask keeps every layer except the ball's, leaving the box and the ground.
    auto notBalls = world.OverlapCircle({2.9f, 0.9f}, 2.0f, ~(1u << 8));
    EXPECT_EQ(notBalls.size(), 2u);

    EXPECT_EQ(world.OverlapCircle({2.9f, 0.9f}, 0.3f).size(), 0u) << "just short of the box";
    // The circle lies wholly within the box and touches none of its edges, so this checks that
    // containment counts as overlap. The ground is 0.5 below and out of reach.
    auto inside = world.OverlapCircle({2, 0.5f}, 0.1f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->AttachedRigidbody(), box);
}

TEST_F(PhysicsQueryTest, OverlapListsAColliderOfManyShapesOnceAndEqualDistancesByAge) {
    auto* limb = GameObject::Create("limb");
    limb->GetTransform().SetPosition({-5, 3, 0});
    limb->AddComponent<CapsuleCollider>()->SetHeight(3);  // two circles and a box
    auto* wedge = GameObject::Create("wedge");
    wedge->GetTransform().SetPosition({-5, 3, 0});
    // The last point dents the outline inward. Box2D polygon shapes are convex, so this outline
    // needs more than one of them, yet the collider may be listed only once.
    wedge->AddComponent<PolygonCollider>()->SetPoints({{0, 0}, {1, 0}, {0, 1}, {0.2f, 0.2f}});
    // The limb was created before the wedge, and that order settles the tie. Swapping the two
    // blocks would swap the expected results.
    auto found = PhysicsWorld::Get().OverlapCircle({-5, 3}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->Owner(), limb) << "both contain the centre: the older first";
    EXPECT_EQ(&found[1]->Owner(), wedge);
}

}  // namespace
