// Ground detection through contacts and intact joints, with a small chain of boxes.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/hinge_joint.h"
#include "gameplay/doll/ground_dedector.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "tests/gameplay/doll/doll_fixture.h"

namespace dolltest {
namespace {

class GroundDedectorTest : public DollTest {
protected:
    /// A dynamic box with a detector, hinged to `parent` at its top edge when given.
    static GroundDedector* Link(const std::string& name, glm::vec2 at, GroundDedector* parent) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({at, 0});
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.5f});
        if (parent != nullptr) {
            auto* hinge = go->AddComponent<engine::HingeJoint>();
            hinge->SetConnectedBody(parent->Body());
            hinge->SetAnchor({0.0f, 0.25f});
        }
        return go->AddComponent<GroundDedector>();
    }

    /// A hanging chain of three, its lowest link resting on the floor: spine, thigh, foot.
    void Chain() {
        Floor({0, -0.5f}, {10, 1});
        spine = Link("spine", {0, 1.24f}, nullptr);
        spine->Body()->SetKinematic(true);
        thigh = Link("thigh", {0, 0.74f}, spine);
        foot = Link("foot", {0, 0.24f}, thigh);
        Physics(5);
    }

    GroundDedector* spine = nullptr;
    GroundDedector* thigh = nullptr;
    GroundDedector* foot = nullptr;
};

TEST_F(GroundDedectorTest, GroundedThroughIntactJointsOnly) {
    Chain();
    EXPECT_EQ(foot->Grounds(), 1);
    EXPECT_EQ(spine->Grounds(), 0);
    EXPECT_TRUE(spine->CheckForGrounded()) << "the foot touches the floor through two joints";

    // Tear the leg at the hip: the spine hangs free, the foot still stands.
    engine::World::Destroy(thigh->Owner().GetComponent<engine::HingeJoint>());
    Physics(1);
    EXPECT_FALSE(spine->CheckForGrounded());
    EXPECT_TRUE(foot->CheckForGrounded());
}

TEST_F(GroundDedectorTest, QueryVisitsEachDetectorAndLinkOnce) {
    Chain();
    ASSERT_FALSE(thigh->Links().empty());
    // Lift the chain so that nothing touches: the search walks everything and answers no.
    spine->Body()->MovePosition({0, 5});
    Physics(1);
    thigh->Owner().GetTransform().SetPosition({0, 4.5f, 0});
    foot->Owner().GetTransform().SetPosition({0, 4.0f, 0});
    Physics(1);
    ASSERT_EQ(foot->Grounds(), 0);
    EXPECT_FALSE(spine->CheckForGrounded());
    const GroundQuery& visited = spine->CheckedIds();
    EXPECT_EQ(visited.Detectors.size(), 3u);
    EXPECT_EQ(visited.Links.size(), 2u);
    for (std::int32_t id : visited.Links) EXPECT_LT(id, 0);
}

TEST_F(GroundDedectorTest, LinksNeedAConnectedDetector) {
    Floor({0, -0.5f}, {10, 1});
    // Joined to the world, and joined to a body without a detector: no links.
    auto* lone = Link("lone", {0, 3}, nullptr);
    lone->Owner().AddComponent<engine::HingeJoint>();
    auto* plain = engine::GameObject::Create("plain");
    plain->AddComponent<engine::Rigidbody>();
    auto* other = engine::GameObject::Create("other");
    auto* hinge = other->AddComponent<engine::HingeJoint>();
    other->AddComponent<engine::Rigidbody>();
    hinge->SetConnectedBody(plain->GetComponent<engine::Rigidbody>());
    auto* orphan = other->AddComponent<GroundDedector>();
    EXPECT_TRUE(lone->Links().empty());
    EXPECT_TRUE(orphan->Links().empty());
}

TEST_F(GroundDedectorTest, GroundedThroughATouchingDetector) {
    // A crate resting on the floor; a detector lying on the crate is grounded through it.
    Floor({0, -0.5f}, {10, 1});
    auto* crateObject = engine::GameObject::Create("crate");
    crateObject->GetTransform().SetPosition({0, 0.5f, 0});
    crateObject->AddComponent<engine::Rigidbody>()->SetMass(20);
    crateObject->AddComponent<engine::BoxCollider>()->SetSize({2, 1});
    auto* crate = crateObject->AddComponent<VehiclePart>();
    auto* rider = Link("rider", {0, 1.26f}, nullptr);
    Physics(10);
    ASSERT_EQ(rider->Grounds(), 0);
    EXPECT_TRUE(rider->CheckForGrounded());
    ASSERT_EQ(rider->TouchingDedectors().size(), 1u);
    EXPECT_EQ(rider->TouchingDedectors()[0], crate);
}

TEST_F(GroundDedectorTest, TwoCollidersOfOneGroundCountTwice) {
    auto* floor = Floor({0, -0.5f}, {2, 1});
    auto* second = floor->AddComponent<engine::BoxCollider>();
    second->SetSize({2, 1});
    second->SetOffset({2.0f, 0.0f});
    auto* box = Link("box", {1.0f, 0.24f}, nullptr);
    box->Owner().GetComponent<engine::BoxCollider>()->SetSize({1.2f, 0.5f});
    Physics(5);
    EXPECT_EQ(box->Grounds(), 2);
    second->SetEnabled(false);
    Physics(1);
    EXPECT_EQ(box->Grounds(), 1);
}

// A ground or a detector that goes away while touching must not leave anyone grounded.
TEST_F(GroundDedectorTest, VanishingGroundEndsItsContact) {
    struct Case {
        const char* what;
        void (*remove)(engine::GameObject& floor);
    };
    const Case cases[] = {
        {"ground marker switched off", [](engine::GameObject& f) { f.GetComponent<Ground>()->SetEnabled(false); }},
        {"ground marker destroyed", [](engine::GameObject& f) { engine::World::Destroy(f.GetComponent<Ground>()); }},
        {"floor object deactivated", [](engine::GameObject& f) { f.SetActive(false); }},
        {"floor object destroyed", [](engine::GameObject& f) { engine::World::Destroy(&f); }},
    };
    for (const Case& c : cases) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        auto* floor = Floor({0, -0.5f}, {10, 1});
        auto* box = Link("box", {0, 0.24f}, nullptr);
        Physics(3);
        ASSERT_TRUE(box->CheckForGrounded()) << c.what;
        c.remove(*floor);
        Physics(1);
        EXPECT_FALSE(box->CheckForGrounded()) << c.what;
        EXPECT_EQ(box->Grounds(), 0) << c.what;
    }
}

TEST_F(GroundDedectorTest, SwitchedOffDetectorTakesNoPartInTheSearch) {
    Chain();
    foot->SetEnabled(false);
    EXPECT_FALSE(spine->CheckForGrounded());
    foot->SetEnabled(true);
    EXPECT_TRUE(spine->CheckForGrounded());
    engine::World::Destroy(&foot->Owner());
    Physics(1);
    EXPECT_FALSE(spine->CheckForGrounded());
}

}  // namespace
}  // namespace dolltest
