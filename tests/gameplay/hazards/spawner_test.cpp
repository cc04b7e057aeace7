// The spawner: what it drops at launch, how, and that a fast drop meets thin bodies.

#include "gameplay/hazards/spawner.h"

#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class SpawnerTest : public HazardTest {
protected:
    /// A spawner at `at` with one inactive ball template of `radius`.
    static Spawner* MakeSpawner(glm::vec2 at, int amount, float radius = 0.2f) {
        auto* go = engine::GameObject::Create("spawner");
        go->GetTransform().SetPosition({at, 0});
        auto* rock = engine::GameObject::Create("rock", go);
        rock->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        rock->AddComponent<engine::Rigidbody>();
        rock->SetActive(false);
        auto* spawner = go->AddComponent<Spawner>();
        spawner->_templates.emplace_back(rock);
        spawner->_amount = amount;
        return spawner;
    }

    static engine::GameObject* Spawned(Spawner& spawner, int i) {
        auto* t = spawner.GetTransform().Find("spawned" + std::to_string(i));
        return t ? &t->Object() : nullptr;
    }
};

TEST_F(SpawnerTest, DropsTheFirstObjectAtLaunchAndTheRestAfterPauses) {
    Spawner* spawner = MakeSpawner({0, 10}, 3);
    spawner->_minDelay = spawner->_maxDelay = 0.5f;
    spawner->_minStartSpeed = spawner->_maxStartSpeed = 4.0f;
    spawner->_zone = {2, 0};
    Step(1);
    EXPECT_EQ(spawner->Spawn(), (std::vector<std::int32_t>{0, 0, 0}));
    engine::GameObject* first = Spawned(*spawner, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_NEAR(first->GetComponent<engine::Rigidbody>()->Velocity().y, -4.0f, 1e-4f);
    EXPECT_LE(std::abs(first->GetTransform().Position().x), 1.0f);
    EXPECT_EQ(Spawned(*spawner, 1), nullptr);
    Step(33);  // 0.55 s
    EXPECT_NE(Spawned(*spawner, 1), nullptr);
    EXPECT_EQ(Spawned(*spawner, 2), nullptr);
    Step(30);
    EXPECT_NE(Spawned(*spawner, 2), nullptr);
    EXPECT_EQ(Spawned(*spawner, 3), nullptr);
}

TEST_F(SpawnerTest, NothingToDropGivesAnEmptyList) {
    Spawner* spawner = MakeSpawner({0, 10}, 0);
    Step(1);
    EXPECT_TRUE(spawner->Spawn().empty());
    Step(10);
    EXPECT_EQ(Spawned(*spawner, 0), nullptr);
}

TEST_F(SpawnerTest, FastDropMeetsAThinFloatingPlank) {
    // 60 m/s is 1.2 m a step: without continuous collision against moving bodies the
    // rock would pass the 3 cm plank between two steps.
    engine::Rigidbody* plank = Box({0, 0}, {4.0f, 0.03f}, 5.0f, "plank");
    plank->SetUseGravity(false);
    Spawner* spawner = MakeSpawner({0, 6}, 1, 0.1f);
    spawner->_minStartSpeed = spawner->_maxStartSpeed = 60.0f;
    spawner->_zone = {0, 0};
    Step(1);
    spawner->Spawn();
    Physics(10);
    engine::GameObject* rock = Spawned(*spawner, 0);
    ASSERT_NE(rock, nullptr);
    EXPECT_GT(rock->GetTransform().Position().y, plank->Position().y);
    EXPECT_LT(plank->Velocity().y, -1.0f);  // the plank took the blow
}

}  // namespace
}  // namespace hazardtest
