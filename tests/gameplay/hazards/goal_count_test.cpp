// Hazards raise the run's goal progress only for a goal of their own kind: saws once per
// touch, arrows once per hit of a doll part, TNT once per exploded crate.

#include "foundation/goals/goal.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/hazards/saw.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

// Gives a run a goal of a chosen type, lets hazards act, and compares GoalValue with what really
// happened. RunWithGoal comes first in each test, so the run and its goal exist before any hazard
// acts. StandingDoll then settles a doll for two frames and starts its simulation, which the saw
// and arrow tests need.
class GoalCountTest : public HazardTest {
protected:
    Game* RunWithGoal(GoalType type) {
        Game* game = MakeRun();
        game->SetGoal(Goal(100, type, 1000, false));
        game->SetGoalValue(0);
        return game;
    }
    Doll* StandingDoll(glm::vec2 at) {
        Doll* doll = MakeDoll("Simple", "1 Standing", at);
        Step(2);
        doll->StartSimulate(0.0f);
        return doll;
    }
};

TEST_F(GoalCountTest, SawCountsEachTouchOnceNotEachCut) {
    for (GoalType type : {GoalType::Saws, GoalType::Arrows}) {
        // Each goal type starts from an empty engine and physics world, so the slab and doll of
        // the first pass cannot touch the second.
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        Game* game = RunWithGoal(type);
        auto* slab = engine::GameObject::Create("saw");
        // A slab 1 high centred at -0.5 has its top at y = 0, so the saw is also the floor under
        // the doll.
        slab->GetTransform().SetPosition({0, -0.5f, 0});
        slab->AddComponent<engine::BoxCollider>()->SetSize({40, 1});
        slab->AddComponent<Saw>()->_force = 0.0f;
        Doll* doll = StandingDoll({0, 0});
        HitCounter cuts(*doll);
        Physics(50);
        if (type == GoalType::Saws) {
            EXPECT_GE(game->GoalValue(), 1.0f);
            // Progress must stay below a quarter of the cuts: with 40 hits it has to be under 10.
            EXPECT_LT(game->GoalValue(), static_cast<float>(cuts.hits) / 4.0f);
        } else {
            EXPECT_EQ(game->GoalValue(), 0.0f);
        }
    }
}

TEST_F(GoalCountTest, ArrowCountsItsHitOnADollPart) {
    Game* game = RunWithGoal(GoalType::Arrows);
    Floor({0, -5}, {40, 10});
    Doll* doll = StandingDoll({4, 0});
    auto* go = engine::GameObject::Create("arrow1");
    go->SetLayer(Arrow::ArrowsLayer);
    // The height is read from the simulated doll, so the arrow flies level into its spine.
    go->GetTransform().SetPosition({0, doll->Part("spine2")->Body()->Position().y, 0});
    go->GetTransform().SetEulerAngles({0, 0, 180});
    go->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.04f});
    Arrow* arrow = go->AddComponent<Arrow>();
    Step(1);
    arrow->Shoot();
    Step(10);
    EXPECT_EQ(game->GoalValue(), 1.0f);
}

TEST_F(GoalCountTest, TntCountsEveryCrateOfAChainAndOtherBombsNone) {
    Game* game = RunWithGoal(GoalType::TNT);
    auto crate = [](glm::vec2 at, bool tnt) {
        auto* go = engine::GameObject::Create(tnt ? "tnt" : "bomb");
        go->GetTransform().SetPosition({at, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f});
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* bomb = go->AddComponent<Bomb>();
        bomb->_isTNT = tnt;
        bomb->_blowRadius = 4.0f;
        return bomb;
    };
    Bomb* first = crate({0, 0}, true);
    Bomb* second = crate({1.5f, 0}, true);
    Bomb* plain = crate({-1.5f, 0}, false);
    Step(1);
    first->Blow(0.0f);
    Physics(20);
    ASSERT_TRUE(second->HasExploded());
    ASSERT_TRUE(plain->HasExploded());
    // All three crates explode, but the plain one adds nothing, which leaves 2.
    EXPECT_EQ(game->GoalValue(), 2.0f);
}

}  // namespace
}  // namespace hazardtest
