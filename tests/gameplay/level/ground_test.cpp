// Ground dust: when a hit is hard enough, how strong the puff is, and the replayed puffs
// from recorded texts, damaged ones included.

#include "gameplay/level/ground.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks ground dust at three depths: the strength calculation alone, the replay of recorded
// texts, and a real landing in the physics world. The last two count particles in the "Dust"
// effect that DustEffect builds under a ParticlesManager; the ground is never handed that effect
// directly. With _affectCount off a puff has a fixed size, so particles count puffs, and with it
// on they measure strength. Both tests reset the engine for every case and build the effect anew,
// so no count carries over.
class GroundTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameTypes();
        engine::PhysicsWorld::Get().Reset();
    }

    /// A scene particle registry holding a "Dust" effect; returns its particle system.
    static engine::ParticleSystem* DustEffect() {
        auto* registry = engine::GameObject::Create("particles");
        // Switched on again only when the effect, its element and the manager are all in place, so
        // activation meets a complete registry.
        registry->SetActive(false);
        auto* dust = engine::GameObject::Create("Dust", registry);
        auto* system = dust->AddComponent<engine::ParticleSystem>();
        system->MaxParticles = 1000;
        auto* element = dust->AddComponent<ParticleElement>();
        element->_emissionCount = 10;
        element->_affectCount = false;
        registry->AddComponent<ParticlesManager>();
        registry->SetActive(true);
        return system;
    }
};

TEST_F(GroundTest, DustFromTheThresholdUpwardAndTenthOfItForBombs) {
    Ground ground;
    struct Case {
        float speed, mass;
        bool bomb;
        std::optional<float> strength;
    };
    // The threshold is inclusive: 25.9 gives no dust and 26.0 does. A mass of 0 still gives 26 /
    // 200 = 0.13. The last two cases differ only in the bomb flag, which turns 0.5 into 0.05.
    for (Case c : {Case{25.9f, 2.0f, false, std::nullopt}, Case{26.0f, 0.0f, false, 26.0f / 200.0f},
                   Case{40.0f, 2.0f, false, 0.5f}, Case{40.0f, 2.0f, true, 0.05f}}) {
        std::optional<float> got = ground.DustStrength(c.speed, c.mass, c.bomb);
        ASSERT_EQ(got.has_value(), c.strength.has_value()) << c.speed;
        if (got) EXPECT_FLOAT_EQ(*got, *c.strength) << c.speed;
    }
}

TEST_F(GroundTest, ReplayedDustEmitsEveryReadablePointAndNothingForDamagedTexts) {
    struct Case {
        const char* text;
        int puffs;
    };
    // A text is a strength followed by points, split by "_", with coordinates split by ";". An
    // unreadable point costs only itself: in the sixth-from-first style case "0.5_1;2_x;y;z_4;5;6"
    // just the last point counts. An unreadable strength costs the whole text, and 1e39 is one,
    // being beyond the range of float. A decimal comma is accepted.
    for (Case c : {Case{"0.5_1;2;0_3;4;0", 2}, Case{"0.5", 0}, Case{"", 0}, Case{"abc_1;2;3", 0},
                   Case{"0.5_1;2_x;y;z_4;5;6", 1}, Case{"0.5_NaN;1;0", 0}, Case{"0,5_1,5;2;0", 1},
                   Case{"1e39_1;2;3", 0}}) {
        ResetEngine();
        RegisterGameTypes();
        engine::ParticleSystem* system = DustEffect();
        auto* go = engine::GameObject::Create("ground");
        auto* ground = go->AddComponent<Ground>();
        ground->ShowDust(c.text);
        // Ten particles a puff whatever the strength, so two readable points give 20.
        EXPECT_EQ(system->ParticleCount(), c.puffs * 10) << c.text;
    }
}

// Through a real contact: the same box dropped the same way raises a tenth of the dust
// when it carries a bomb (one that the landing does not set off).
TEST_F(GroundTest, ABombLandingRaisesATenthOfTheDust) {
    // Indexed by the bomb flag: 0 is the crate, 1 the bomb.
    int particles[2] = {0, 0};
    for (bool bomb : {false, true}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        engine::ParticleSystem* system = DustEffect();
        // Particles now stand for strength, and the large count keeps a tenth of it measurable
        // after rounding to whole particles.
        system->Owner().GetComponent<ParticleElement>()->_emissionCount = 1000;
        system->Owner().GetComponent<ParticleElement>()->_affectCount = true;
        auto* floor = engine::GameObject::Create("floor");
        floor->GetTransform().SetPosition({0, -1, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 2});
        floor->AddComponent<Ground>();
        auto* box = engine::GameObject::Create(bomb ? "bomb" : "crate");
        box->SetActive(false);
        box->GetTransform().SetPosition({0, 8, 0});
        box->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
        box->AddComponent<engine::Rigidbody>()->SetMass(1);
        // Set while the box is still inactive, so the bomb never runs with its default trigger
        // force.
        if (bomb) box->AddComponent<Bomb>()->_triggerForce = 1e9f;
        box->SetActive(true);
        // Outside a run a bomb stands still; this one falls like the crate.
        box->GetComponent<engine::Rigidbody>()->SetKinematic(false);
        // Stops at the first step that shows dust, so later bounces add nothing; the limit of 120
        // steps ends the loop if no dust appears.
        for (int i = 0; i < 120 && system->ParticleCount() == 0; ++i) Step(1, engine::Time::FixedDeltaTime);
        particles[bomb] = system->ParticleCount();
    }
    // More than 100 here means about 10 or more for the bomb, which keeps the tolerance of 1 below
    // meaningful.
    ASSERT_GT(particles[0], 100) << "the crate lands hard enough for dust";
    EXPECT_NEAR(particles[1], particles[0] / 10.0, 1.0);
}

}  // namespace
