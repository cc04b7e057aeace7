// Bodies, colliders and joints described by scene data: the fields, their errors, copies,
// and the ragdoll data file tumbling down the demo stairs.
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/graphics/graphics_types.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

class PhysicsSceneTest : public PhysicsTest {
protected:
    // The base setup must come first, since it resets the physics world. The type registrations
    // come before any template is parsed, because parsing looks up component types and fields by
    // name.
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterPhysicsTypes();
        RegisterGraphicsTypes();
        // Registering graphics again rebuilt its field tables; parse the files anew.
        Assets::ClearCache();
    }

    // Parses and instantiates in one go. Malformed text leaves as a SceneDataError, which the
    // bad-field test catches around this call. The root of the result carries "(Clone)" after its
    // name, so lookups by path have to include it.
    static GameObject* Build(const char* text) {
        auto tmpl = Template::ParseText(text, "test template", nullptr);
        return Instantiate(*tmpl);
    }
};

// The hinge names object 2, not component 3, as its connected body; the first test checks that
// this resolves to the Rigidbody on the pivot. The bob sits at y -2 and its anchor is 2 above it,
// so the anchor falls on the pivot at 0. Infinity is written as a string because JSON has no such
// number. Most values are unusual on purpose of being told apart: a field that was not read would
// show up as a mismatch.
const char* const PendulumTemplate = R"({"object": {"name": "pendulum", "id": 1, "children": [
  {"name": "pivot", "id": 2, "components": [
    {"type": "Rigidbody", "id": 3, "fields": {"IsKinematic": true}},
    {"type": "CircleCollider", "id": 4, "fields": {"Radius": 0.1, "IsTrigger": true}}]},
  {"name": "bob", "id": 5, "position": [0, -2, 0], "components": [
    {"type": "Rigidbody", "id": 6, "fields": {"Mass": 3.5, "Drag": 0.2, "AngularDrag": 1.5, "UseGravity": false,
                                             "Interpolate": true, "Constraints": 64, "MaxAngularVelocity": 30}},
    {"type": "CapsuleCollider", "id": 7, "fields": {"Radius": 0.2, "Height": 1, "Direction": 0,
                                                   "Friction": 0.3, "Bounciness": 0.5, "Offset": [0, 0.1]}},
    {"type": "HingeJoint", "id": 8, "fields": {"ConnectedBody": {"ref": 2}, "Anchor": [0, 2],
        "BreakForce": 1500, "BreakTorque": "Infinity", "EnableCollision": true, "EnablePreprocessing": false,
        "UseSpring": true, "Spring": {"Spring": 200, "Damper": 20, "TargetPosition": 30},
        "UseMotor": false, "Motor": {"TargetVelocity": -600, "Force": 40, "FreeSpin": true},
        "UseLimits": true, "Limits": {"Min": -45, "Max": 60}}}]},
  {"name": "ramp", "id": 9, "components": [
    {"type": "PolygonCollider", "fields": {"Points": [[0, 0], [2, 0], [2, 1]]}},
    {"type": "EdgeCollider", "fields": {"Points": [[0, -1], [3, -1], [3, 2]], "Loop": true}},
    {"type": "BoxCollider", "fields": {"Size": [2, 0.5]}}]}]}})";

TEST_F(PhysicsSceneTest, SceneFieldsReachTheComponents) {
    GameObject* root = Build(PendulumTemplate);
    GameObject* bob = GameObject::Find("pendulum(Clone)/bob");
    ASSERT_NE(bob, nullptr);
    auto* body = bob->GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 3.5f);
    EXPECT_EQ(body->Drag(), 0.2f);
    EXPECT_EQ(body->AngularDrag(), 1.5f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->Interpolate());
    // The scene data gives the constraints as a plain number, so this ties 64 to the flag.
    // Changing the flag's value would change the meaning of stored scenes.
    EXPECT_EQ(body->Constraints(), Rigidbody::FreezeRotationZ);
    EXPECT_EQ(body->MaxAngularVelocity(), 30.0f);
    // Asks Box2D itself, to show that the mass reached the simulated body and not just the
    // component's field. Box2D works mass out from shape density, hence the tolerance.
    EXPECT_NEAR(body->Native()->GetMass(), 3.5f, 1e-5f);

    auto* capsule = bob->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Direction(), CapsuleDirection::Horizontal);
    // Direction 0 lays the capsule along x, so its height of 1 becomes the width of the bounds.
    EXPECT_NEAR(capsule->Bounds().Size().x, 1.0f, 1e-3f);
    // The bob's y of -2 plus the collider offset of 0.1 gives -1.9.
    EXPECT_NEAR(capsule->Bounds().Center().y, -1.9f, 1e-3f);
    EXPECT_EQ(capsule->Friction(), 0.3f);
    EXPECT_EQ(capsule->Bounciness(), 0.5f);

    auto* hinge = bob->GetComponent<HingeJoint>();
    EXPECT_TRUE(hinge->IsJoined());
    // Compares pointers: the reference has to resolve to the pivot of this very instance.
    EXPECT_EQ(hinge->ConnectedBody(), root->GetTransform().Find("pivot")->Object().GetComponent<Rigidbody>());
    EXPECT_EQ(hinge->Anchor(), glm::vec2(0, 2));
    EXPECT_EQ(hinge->BreakForce(), 1500.0f);
    EXPECT_TRUE(std::isinf(hinge->BreakTorque()));
    EXPECT_TRUE(hinge->EnableCollision());
    EXPECT_FALSE(hinge->EnablePreprocessing());
    EXPECT_TRUE(hinge->UseSpring());
    EXPECT_EQ(hinge->Spring().Spring, 200.0f);
    EXPECT_EQ(hinge->Spring().Damper, 20.0f);
    EXPECT_EQ(hinge->Spring().TargetPosition, 30.0f);
    EXPECT_FALSE(hinge->UseMotor());
    EXPECT_EQ(hinge->Motor().TargetVelocity, -600.0f);
    EXPECT_TRUE(hinge->Motor().FreeSpin);
    EXPECT_EQ(hinge->Limits().Max, 60.0f);

    GameObject* ramp = GameObject::Find("pendulum(Clone)/ramp");
    EXPECT_EQ(ramp->GetComponent<PolygonCollider>()->Points().size(), 3u);
    EXPECT_TRUE(ramp->GetComponent<EdgeCollider>()->Loop());
    EXPECT_TRUE(ramp->GetComponent<BoxCollider>()->HasShape());

    // The spring pulls the bob round to its target at run time.
    PhysicsWorld::Get().SetGravity({0, 0});
    // The template freezes rotation, which would hold the bob still against the spring. With
    // gravity off and the motor disabled, the spring alone decides where it settles, and its
    // target of 30 lies inside the limits of -45 to 60.
    body->SetConstraints(0);
    // One hundred steps of 0.02 s give the damped spring two seconds to settle.
    Physics(100);
    EXPECT_NEAR(hinge->Angle(), 30.0f, 1.0f);
}

TEST_F(PhysicsSceneTest, CopiesKeepSettingsAndJoinToTheirOwnParts) {
    GameObject* original = Build(PendulumTemplate);
    // Copies a live object rather than the template, so references between components must be
    // redirected during the copy.
    GameObject* copy = Instantiate(*original);
    auto* hinge = copy->GetTransform().Find("bob")->Object().GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // The copy's hinge must hold the copy's pivot. If the reference were kept as it was, both bobs
    // would hang from the original pivot.
    EXPECT_EQ(hinge->ConnectedBody(), copy->GetTransform().Find("pivot")->Object().GetComponent<Rigidbody>());
    EXPECT_TRUE(std::isinf(hinge->BreakTorque()));
    EXPECT_EQ(hinge->Spring().TargetPosition, 30.0f);
    EXPECT_TRUE(hinge->IsJoined());
    // Two Rigidbodies in each of the two instances make 4. The ramp's colliders have no Rigidbody
    // and do not add to the count.
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 4);
}

// One faulty field set for one component type, with a piece of text that the error message must
// contain.
struct BadField {
    const char* component;
    const char* fields;
    const char* mentions;
};

TEST_F(PhysicsSceneTest, MalformedFieldsFailNamingTheField) {
    // The cases cover a misspelled nested key, text in place of a number, an array in place of an
    // object, a negative limit, a word other than the accepted infinity, and three values where
    // two belong.
    const BadField cases[] = {
        {"HingeJoint", R"({"Spring": {"Sprig": 10}})", "unknown key 'Sprig'"},
        {"HingeJoint", R"({"Motor": {"Force": "strong"}})", "'Force' must be a number"},
        {"HingeJoint", R"({"Limits": [1, 2]})", "expected an object"},
        {"FixedJoint", R"({"BreakForce": -5})", "must not be negative"},
        {"FixedJoint", R"({"BreakTorque": "lots"})", "\"Infinity\""},
        {"BoxCollider", R"({"Size": [1, 2, 3]})", "Size"},
    };
    for (const BadField& c : cases) {
        // Wraps the fragment in the smallest valid scene object, so the fragment is the only thing
        // that can be rejected.
        std::string text = std::string(R"({"object": {"name": "thing", "components": [{"type": ")") + c.component +
                           R"(", "fields": )" + c.fields + "}]}}";
        try {
            Build(text.c_str());
            // Reached only when Build returned without throwing.
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const SceneDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
    // Checked once after all the cases, so a body left behind by any one of them would show here.
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0) << "nothing half-built is left";
}

TEST_F(PhysicsSceneTest, RagdollTemplateHasFourteenJoinedParts) {
    auto tmpl = Assets::LoadTemplate("Physics/Ragdoll");
    ASSERT_NE(tmpl, nullptr);
    GameObject* doll = Instantiate(*tmpl);
    auto bodies = doll->GetComponentsInChildren<Rigidbody>();
    EXPECT_EQ(bodies.size(), 14u);
    auto hinges = doll->GetComponentsInChildren<HingeJoint>();
    // Fourteen parts linked as a tree take thirteen joints, one fewer than the parts.
    EXPECT_EQ(hinges.size(), 13u);
    for (auto* h : hinges) {
        EXPECT_TRUE(h->IsJoined()) << h->ObjectName();
        EXPECT_TRUE(h->UseLimits()) << h->ObjectName();
        // A finite limit means the joint can tear, which the stairs test relies on.
        EXPECT_TRUE(std::isfinite(h->BreakForce())) << h->ObjectName();
    }
    for (const char* name : {"head", "spine1", "spine2", "spine3", "armLU", "armLL", "armRU", "armRL", "legLU",
                             "legLL", "legRU", "legRL", "footR", "footL"}) {
        bool found = false;
        // Scans all bodies for the name. Fourteen distinct names found among exactly fourteen
        // bodies also means that no name occurs twice.
        for (auto* b : bodies) found |= b->Owner().Name() == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(PhysicsSceneTest, RagdollFallsDownTheDemoStairsAndBreaksAtItsJoints) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("PhysicsDemo"));
    GameObject* pelvis = GameObject::Find("Ragdoll/spine1");
    ASSERT_NE(pelvis, nullptr);
    auto hinges = GameObject::Find("Ragdoll")->GetComponentsInChildren<HingeJoint>();
    ASSERT_EQ(hinges.size(), 13u);
    glm::vec3 start = pelvis->GetTransform().Position();
    // Four hundred steps of 0.02 s make eight seconds of falling.
    Physics(400);
    glm::vec3 end = pelvis->GetTransform().Position();
    EXPECT_GT(end.x - start.x, 3.0f) << "tumbled along the stairs";
    EXPECT_LT(end.y - start.y, -2.0f) << "and down them";
    // The joints are looked up again because torn ones are expected to be gone from the object.
    // The earlier list would still have thirteen entries, and its pointers may no longer be valid.
    int intact = static_cast<int>(GameObject::Find("Ragdoll")->GetComponentsInChildren<HingeJoint>().size());
    EXPECT_LT(intact, 13) << "at least one joint tore";
    EXPECT_GT(intact, 0);
    // Every part is checked, not just the pelvis, since a part torn loose moves on its own.
    for (auto* b : GameObject::Find("Ragdoll")->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_TRUE(std::isfinite(b->Position().x) && std::isfinite(b->Position().y)) << b->ObjectName();
        EXPECT_GT(b->Position().y, -5.0f) << b->ObjectName() << " fell through the floor";
    }
}

}  // namespace
