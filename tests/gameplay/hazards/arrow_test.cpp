// Arrows: a fast arrow sticks into thin scenery instead of passing it, flies on through
// what it ignores, hurts and pushes a doll part, and sets off a bomb without sticking.

#include "gameplay/hazards/arrow.h"

#include "engine/core/world.h"
#include "engine/physics/fixed_joint.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/hazards/saw.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class ArrowTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        _game = MakeRun();
        Record(*_game);
    }

    /// An arrow at `at` pointing along -x turned by `angle` (180: flies right).
    static Arrow* MakeArrow(glm::vec2 at, float angle = 180.0f, float speed = 200.0f) {
        auto* go = engine::GameObject::Create("arrow1");
        go->SetLayer(Arrow::ArrowsLayer);
        go->GetTransform().SetPosition({at, 0});
        go->GetTransform().SetEulerAngles({0, 0, angle});
        go->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.04f});
        auto* arrow = go->AddComponent<Arrow>();
        arrow->_speed = speed;
        return arrow;
    }

    /// A static wall of `width` with its left face at x.
    static engine::GameObject* Wall(float x, float width, const std::string& name = "wall") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({x + width / 2.0f, 0, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({width, 4.0f});
        return go;
    }

    Game* _game = nullptr;
};

TEST_F(ArrowTest, FastArrowSticksInThinWallAtAnyFrameRate) {
    // 400 units/s is 100 m/s: 1.7 m a frame at 60 frames a second, 3.3 m at 30, far more
    // than the 2 cm wall is thick.
    for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        _game = MakeRun();
        Record(*_game);
        engine::GameObject* wall = Wall(5.0f, 0.02f);
        Arrow* arrow = MakeArrow({0, 0}, 180.0f, 400.0f);
        Step(1, frame);
        arrow->Shoot();
        Step(20, frame);
        EXPECT_FALSE(arrow->IsFlying()) << frame;
        // It stops in the wall, or just short of it when the wall came within its look-ahead.
        EXPECT_GE(arrow->GetTransform().Position().x, 5.0f - Arrow::RayLength - 0.01f) << frame;
        EXPECT_LE(arrow->GetTransform().Position().x, 5.01f) << frame;
        auto* joint = arrow->Owner().GetComponent<engine::FixedJoint>();
        ASSERT_NE(joint, nullptr) << frame;
        EXPECT_EQ(joint->ConnectedBody(), nullptr);  // held by the world: the wall is scenery
        EXPECT_EQ(arrow->Owner().Layer(), wall->Layer());
        EXPECT_EQ(Recorded(*_game, "PlayShootSound"), 1);
        EXPECT_EQ(Recorded(*_game, "PlayHitSound"), 1);
    }
}

TEST_F(ArrowTest, FliesOnThroughWhatItIgnores) {
    auto* trigger = Wall(1.0f, 0.3f, "zone");
    trigger->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    Wall(2.0f, 0.3f, "arrow7");  // another arrow
    Wall(3.0f, 0.3f, "saw")->AddComponent<Saw>();
    auto* sameLayer = Wall(4.0f, 0.3f, "loaded arrow");
    sameLayer->SetLayer(Arrow::ArrowsLayer);
    Wall(6.0f, 0.3f);
    Arrow* arrow = MakeArrow({0, 0});
    Step(1);
    arrow->Shoot();
    Step(30);
    EXPECT_FALSE(arrow->IsFlying());
    EXPECT_GE(arrow->GetTransform().Position().x, 6.0f - Arrow::RayLength - 0.01f);
    EXPECT_LE(arrow->GetTransform().Position().x, 6.01f);
}

TEST_F(ArrowTest, HitDollPartIsHurtPushedAndCarriesTheArrow) {
    Floor({0, -5}, {40, 10});
    Doll* doll = MakeDoll("Simple", "1 Standing", {4.0f, 0.0f});
    ASSERT_NE(doll, nullptr);
    Step(2);
    doll->StartSimulate(0.0f);
    glm::vec2 spine = doll->Part("spine2")->Body()->Position();
    Arrow* arrow = MakeArrow({0, spine.y});
    HitCounter counter(*doll);
    Step(1);
    arrow->Shoot();
    Step(10);
    EXPECT_FALSE(arrow->IsFlying());
    auto* joint = arrow->Owner().GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->ConnectedBody(), nullptr);
    EXPECT_NE(joint->ConnectedBody()->Owner().GetComponent<DollPart>(), nullptr);
    EXPECT_GE(counter.hits, 1);
    Physics(20);
    // The push carries the doll away from the shooter, with the arrow in it.
    EXPECT_GT(doll->Part("spine2")->Body()->Position().x, spine.x + 0.3f);
    EXPECT_GT(arrow->GetTransform().Position().x, 3.0f);
}

TEST_F(ArrowTest, StrikingABombSetsItOffAndSpendsTheArrow) {
    auto* go = engine::GameObject::Create("bomb");
    go->GetTransform().SetPosition({3, 0, 0});
    go->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* bomb = go->AddComponent<Bomb>();
    bomb->_blowDelay = 5.0f;  // an arrow ignores the delay
    Arrow* arrow = MakeArrow({0, 0});
    Step(1);
    arrow->Shoot();
    engine::Handle<Bomb> held(bomb);  // a blown bomb may free itself: ask through the handle
    Step(10);
    EXPECT_TRUE(!held || held->HasExploded());
    EXPECT_FALSE(arrow->IsFlying());
    EXPECT_LT(arrow->GetTransform().Position().y, -900.0f);
    EXPECT_EQ(arrow->Owner().GetComponent<engine::FixedJoint>(), nullptr);
    EXPECT_EQ(Recorded(*_game, "PlayHitSound"), 0);
    EXPECT_EQ(Recorded(*_game, "Blow"), 1);
}

TEST_F(ArrowTest, StaysPutOutsideARun) {
    engine::World::Destroy(&_game->Owner());
    Step(1);
    Arrow* arrow = MakeArrow({0, 0});
    Step(1);
    arrow->Shoot();
    Step(10);
    EXPECT_TRUE(arrow->IsFlying());
    EXPECT_FLOAT_EQ(arrow->GetTransform().Position().x, 0.0f);
}

}  // namespace
}  // namespace hazardtest
