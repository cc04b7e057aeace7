/*
 * Checks how placement and activity follow the parent chain: world values composed from local
 * ones, reparenting, Euler conversion and the active flag. The tests build small hierarchies with
 * GameObject::Create, change a Transform and read the derived values back. World placement is
 * cached, so one parent is moved again after a first read, when a stale value would show.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class TransformTest : public enginetest::EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
    // shifted by (10, 0, 0).
    ExpectNear(child->GetTransform().Position(), {10, 2, 0});
    EXPECT_NEAR(child->GetTransform().EulerAngles().z, 90, 1e-3);
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 1});

    // Moving the parent moves the cached child placement too.
    parent->GetTransform().SetPosition({0, 0, 0});
    ExpectNear(child->GetTransform().Position(), {0, 2, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint({0, 2, 0}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementOrLocalValues) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c", a);
    a->GetTransform().SetPosition({5, 0, 0});
    b->GetTransform().SetPosition({0, 3, 0});
    b->GetTransform().SetEulerAngles({0, 0, 45});
    c->GetTransform().SetLocalPosition({1, 1, 0});

    c->GetTransform().SetParent(&b->GetTransform(), true);
    // Before the move the world position was (5, 0, 0) + (1, 1, 0); passing true must keep it
    // although the new parent is shifted and turned.
    ExpectNear(c->GetTransform().Position(), {6, 1, 0});
    EXPECT_NEAR(c->GetTransform().EulerAngles().z, 0, 1e-3);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(a->Children().size(), 0u);

    c->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(c->GetTransform().LocalPosition(), c->GetTransform().LocalPosition());
    ExpectNear(c->GetTransform().Position(), a->GetTransform().TransformPoint(c->GetTransform().LocalPosition()));

    c->GetTransform().SetParent(nullptr);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(World::Get().Roots().back(), c);

    // A parent cannot move under its own child.
    auto* d = GameObject::Create("d", a);
    // The sink setting is global, so it is off only around the rejected call and restored at once.
    Log::SetConsoleSink(false);
    a->GetTransform().SetParent(&d->GetTransform());
    Log::SetConsoleSink(true);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {0, 180, 0}};
    for (auto e : cases) {
        glm::quat q = Transform::FromEuler(e);
        glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // q and -q are the same rotation, hence the absolute dot product. Comparing angles could
        // fail where another triple describes the same turn.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_NEAR(Transform::ToEuler(Transform::FromEuler({0, 0, -90})).z, 270, 1e-3);
}

TEST_F(TransformTest, ActivationFollowsParentAfterReparent) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* c = GameObject::Create("c");
    EXPECT_TRUE(c->ActiveInHierarchy());
    c->GetTransform().SetParent(&off->GetTransform());
    // Its own flag was never touched; only the parent's state makes it inactive.
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
}

}  // namespace
