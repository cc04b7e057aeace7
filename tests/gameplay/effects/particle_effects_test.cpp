// Named burst effects: looked up by name in any case, fired with a strength, kept
// above the ground they land on.

#include "gameplay/effects/particles_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/graphics/graphics_types.h"
#include "engine/particles/particle_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/effects/effects_types.h"
#include "gameplay/effects/particle_element.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class ParticleEffectsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterGraphicsTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterParticleTypes();
        RegisterEffectsTypes();
        engine::Assets::SetRoot(std::string(FLING_SOURCE_DIR) + "/assets");
        engine::PhysicsWorld::Get().Reset();
    }

    /// The game's effects, as the run scene holds them.
    static GameObject* GameEffects() {
        auto tmpl = engine::Assets::LoadTemplate("Particles/ParticlesManager");
        EXPECT_TRUE(tmpl);
        return tmpl ? engine::Instantiate(*tmpl) : nullptr;
    }

    /// A manager with one effect per name below it, designed with a start lifetime of
    /// 2 s, a speed of 4 and a size of 0.5.
    static GameObject* Manager(std::initializer_list<const char*> names) {
        GameObject* root = GameObject::Create("effects");
        root->SetActive(false);
        for (const char* name : names) {
            GameObject* effect = GameObject::Create(name, root);
            auto* system = effect->AddComponent<ParticleSystem>();
            system->StartLifetime = 2.0f;
            system->StartSpeed = 4.0f;
            system->StartSize = 0.5f;
            effect->AddComponent<ParticleElement>();
        }
        root->AddComponent<ParticlesManager>();
        root->SetActive(true);
        return root;
    }
};

TEST_F(ParticleEffectsTest, EffectsAreFoundByTheirNameInAnyCase) {
    ASSERT_TRUE(GameEffects());
    const struct {
        const char* asked;
        const char* object;
    } cases[] = {
        {"Blood", "Blood"},         {"BLOOD", "Blood"},     {"blood", "Blood"},     {"Crash", "Crash"},
        {"dust", "Dust"},           {"Dust", "Dust"},       {"wheeldust", "WheelDust"},
        {"WheelDust", "WheelDust"}, {"FireWorks", "FireWorks"}, {"fireworks", "FireWorks"},
    };
    for (const auto& c : cases) {
        ParticleElement* element = ParticlesManager::Get(c.asked);
        ASSERT_NE(element, nullptr) << c.asked;
        EXPECT_EQ(element->Owner().Name(), c.object) << c.asked;
        EXPECT_NE(element->System(), nullptr) << c.asked;
    }
    EXPECT_EQ(ParticlesManager::Get("Smoke"), nullptr);
    EXPECT_EQ(ParticlesManager::Get(""), nullptr);
}

TEST_F(ParticleEffectsTest, TheNewestManagerReplacesThePreviousScenesEffects) {
    GameObject* first = Manager({"Blood"});
    ASSERT_NE(ParticlesManager::Get("blood"), nullptr);
    Manager({"Dust"});
    EXPECT_EQ(ParticlesManager::Get("blood"), nullptr);
    ASSERT_NE(ParticlesManager::Get("dust"), nullptr);
    EXPECT_EQ(ParticlesManager::Instance(), first->GetComponent<ParticlesManager>());

    // A destroyed effect counts as absent, so callers skip their burst.
    engine::World::Destroy(&ParticlesManager::Get("dust")->Owner());
    Step();
    EXPECT_EQ(ParticlesManager::Get("dust"), nullptr);
}

TEST_F(ParticleEffectsTest, StrengthScalesTheBurst) {
    const struct {
        float strength;
        bool affectCount;
        int count;
        float scale;  // of lifetime, speed and size
    } cases[] = {
        {1.0f, true, 10, 1.0f},   {0.5f, true, 5, 0.5f},  {0.25f, true, 2, 0.25f},  // 2.5 rounds to even
        {0.35f, true, 4, 0.35f},  {5.0f, true, 50, 5.0f}, {12.0f, true, 50, 5.0f},  // capped at 5
        {-3.0f, true, 0, 0.0f},   {NAN, true, 0, 0.0f},   {3.0f, false, 10, 3.0f},
    };
    for (const auto& c : cases) {
        ResetEngine();
        Manager({"Blood"});
        ParticleElement* blood = ParticlesManager::Get("Blood");
        ParticleSystem* system = blood->System();
        blood->_affectCount = c.affectCount;

        blood->Emit({3.0f, -1.0f, 0.0f}, 30.0f, c.strength);
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << (c.affectCount ? "" : " (count fixed)"));
        EXPECT_EQ(system->ParticleCount(), c.count);
        EXPECT_EQ(blood->LastCount(), c.count);
        EXPECT_FLOAT_EQ(system->StartLifetime, 2.0f * c.scale);
        EXPECT_FLOAT_EQ(system->StartSpeed, 4.0f * c.scale);
        EXPECT_FLOAT_EQ(system->StartSize, 0.5f * c.scale);
        EXPECT_EQ(blood->GetTransform().Position(), glm::vec3(3.0f, -1.0f, 0.0f));
        EXPECT_NEAR(blood->GetTransform().EulerAngles().z, 30.0f, 1e-3f);
    }
}

TEST_F(ParticleEffectsTest, EachScaleCanBeSwitchedOff) {
    Manager({"Crash"});
    ParticleElement* crash = ParticlesManager::Get("crash");
    ParticleSystem* system = crash->System();
    crash->_affectLifeTime = false;
    crash->_affectSize = false;
    crash->Emit({0, 0, 0}, 0, 2.0f);
    EXPECT_EQ(system->ParticleCount(), 20);
    EXPECT_FLOAT_EQ(system->StartLifetime, 2.0f);
    EXPECT_FLOAT_EQ(system->StartSpeed, 8.0f);
    EXPECT_FLOAT_EQ(system->StartSize, 0.5f);
    // The designed values stay the base of every later burst.
    crash->Emit({0, 0, 0}, 0, 0.5f);
    EXPECT_FLOAT_EQ(system->StartSpeed, 2.0f);
}

// The game fires blood and wheel dust at strengths down to 0.02 and crashes up to 5:
// the weakest still shows, and the strongest stays within each effect's budget.
TEST_F(ParticleEffectsTest, GameEffectsShowAtTheirWeakestAndKeepTheirBudgetAtTheStrongest) {
    ASSERT_TRUE(GameEffects());
    const struct {
        const char* name;
        float weakest;
    } cases[] = {{"Blood", 0.02f}, {"WheelDust", 0.05f}, {"Dust", 0.13f}, {"Crash", 0.25f}, {"FireWorks", 0.25f}};
    for (const auto& c : cases) {
        ParticleElement* effect = ParticlesManager::Get(c.name);
        ASSERT_NE(effect, nullptr) << c.name;
        ParticleSystem* system = effect->System();
        effect->Emit({0, 0, 0}, 0, c.weakest);
        EXPECT_GE(system->ParticleCount(), 2) << c.name << " at " << c.weakest;
        for (int i = 0; i < 20; ++i) effect->Emit({0, 0, 0}, 0, 5.0f);
        EXPECT_LE(system->ParticleCount(), system->MaxParticles) << c.name;
        EXPECT_LE(system->MaxParticles, 500) << c.name;
        EXPECT_FALSE(system->IsEmitting()) << c.name << " plays only when fired";
    }
}

// Debris and dust land on the level: below a burst they find the static ground (looking
// through the doll's and vehicle's bodies) and never sink into it, nor into the steps
// of a stair or a wall beside them.
TEST_F(ParticleEffectsTest, BurstsSettleOnTheGroundAroundThem) {
    struct Block {
        glm::vec2 centre, size;
        float angle = 0;
    };
    const struct {
        const char* what;
        std::vector<Block> ground;
        bool bodyInBetween;  // a dynamic body between the burst and the ground
        float lowestTop;     // where the ground's top is lowest within reach
    } cases[] = {
        {"flat ground", {{{0, -1}, {40, 2}}}, false, 0.0f},
        {"a slope", {{{0, -1}, {40, 2}, 25}}, false, -1.5f},
        {"a body above the ground", {{{0, -1}, {40, 2}}}, true, 0.0f},
        {"stairs down to the right",
         {{{-2.5f, -1}, {1, 2}}, {{-1.5f, -1.4f}, {1, 2}}, {{-0.5f, -1.8f}, {1, 2}}, {{0.5f, -2.2f}, {1, 2}},
          {{1.5f, -2.6f}, {1, 2}}, {{2.5f, -3.0f}, {1, 2}}, {{0, -5}, {40, 2}}},
         false, -4.0f},
        {"a wall beside the burst", {{{0, -1}, {40, 2}}, {{1.2f, 2}, {0.6f, 6}}}, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        std::vector<engine::BoxCollider*> blocks;
        for (const Block& b : c.ground) {
            GameObject* block = GameObject::Create("ground");
            block->GetTransform().SetPosition({b.centre, 0});
            block->GetTransform().SetEulerAngles({0, 0, b.angle});
            auto* box = block->AddComponent<engine::BoxCollider>();
            box->SetSize(b.size);
            blocks.push_back(box);
        }
        if (c.bodyInBetween) {
            GameObject* body = GameObject::Create("doll part");
            body->GetTransform().SetPosition({0, 0.6f, 0});
            body->AddComponent<engine::Rigidbody>();
            body->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.4f});
        }
        ASSERT_TRUE(GameEffects());
        engine::PhysicsWorld::Get().Step();

        ParticleElement* crash = ParticlesManager::Get("Crash");
        ParticleSystem* system = crash->System();
        crash->Emit({0.0f, 1.2f, 0.0f}, 0, 5.0f);
        ASSERT_GT(system->ParticleCount(), 0);
        int sunk = 0, landed = 0;
        for (int frame = 0; frame < 120 && system->ParticleCount() > 0; ++frame) {
            system->Simulate(1.0f / 60.0f);
            for (const engine::Particle& p : system->Particles()) {
                const glm::vec2 at{p.Position.x, p.Position.y};
                for (const Block& b : c.ground) {
                    const float a = -b.angle * 3.14159265f / 180.0f;
                    const glm::vec2 d = at - b.centre;
                    const glm::vec2 local{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
                    // Inside by more than a hair (a particle may sit on an edge between samples).
                    if (std::abs(local.x) < b.size.x / 2 - 0.08f && std::abs(local.y) < b.size.y / 2 - 0.08f) ++sunk;
                }
                landed += at.y < 0.5f;
            }
        }
        EXPECT_EQ(sunk, 0) << "particle frames inside the ground";
        EXPECT_GT(landed, 0) << "the particles never came down";
        (void)c.lowestTop;
    }
}

}  // namespace
