// Scene objects drawn as one particle each by a named particle system.

#include "gameplay/effects/particles_render_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "gameplay/effects/effects_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Links scene objects to a render system by nothing but a name string, then reads back the
// ParticleSystem sitting on the same object as that render system. Each test makes a system with
// MakeSystem, adds elements that carry its name, and calls Step before looking, because the
// particles are checked only after a frame has run. ElementCount and ParticleCount are read
// separately, since more elements can be registered than the buffer holds.
class ParticlesRenderSystemTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEffectsTypes();
    }

    static ParticlesRenderSystem* MakeSystem(const char* name, int maxParticles = 1000) {
        GameObject* object = GameObject::Create(name);
        // The object stays inactive until _maxParticles is set, so activation sees the final
        // budget. AHugeBudgetIsCapped relies on this: it expects the cap as soon as this helper
        // returns, before any Step.
        object->SetActive(false);
        object->AddComponent<ParticleSystem>();
        auto* system = object->AddComponent<ParticlesRenderSystem>();
        system->_maxParticles = maxParticles;
        object->SetActive(true);
        return system;
    }

    static ParticlesRenderElement* MakeElement(const char* system, glm::vec3 position,
                                               engine::Color color = engine::Color::White()) {
        GameObject* object = GameObject::Create("walker");
        object->GetTransform().SetPosition(position);
        auto* element = object->AddComponent<ParticlesRenderElement>();
        // The object is already active here, so the element has to pick its system by a name that
        // arrives only after AddComponent has returned.
        element->_systemName = system;
        element->SetColor(color);
        return element;
    }

    // Dereferences without a null check, so it suits only systems built by MakeSystem, which puts
    // a ParticleSystem on the same object.
    static const ParticleSystem& Drawn(const ParticlesRenderSystem* system) {
        return *system->Owner().GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticlesRenderSystemTest, EveryElementIsOneParticleAtItsPlacement) {
    ParticlesRenderSystem* system = MakeSystem("Crowd");
    ParticlesRenderElement* a = MakeElement("Crowd", {1, 2, 0}, engine::Color(1, 0, 0, 1));
    ParticlesRenderElement* b = MakeElement("Crowd", {-3, 0.5f, 0});
    b->GetTransform().SetEulerAngles({0, 0, 45});
    b->GetTransform().SetLocalScale({2, 3, 1});
    Step();
    // An assertion rather than an expectation, because the next lines index the first two
    // particles.
    ASSERT_EQ(Drawn(system).ParticleCount(), 2);
    const engine::Particle& pa = Drawn(system).Particles()[0];
    const engine::Particle& pb = Drawn(system).Particles()[1];
    EXPECT_EQ(pa.Position, glm::vec3(1, 2, 0));
    EXPECT_EQ(pa.StartColor, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(pb.Position, glm::vec3(-3, 0.5f, 0));
    EXPECT_NEAR(pb.Rotation3D.z, 45.0f, 1e-3f);
    EXPECT_NEAR(pb.StartSize.x, 2.0f, 1e-5f);
    EXPECT_NEAR(pb.StartSize.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(pb.RemainingLifetime, 0.1f);

    // The particle follows its object frame by frame.
    a->GetTransform().SetPosition({5, 5, 0});
    // Ten more frames must leave exactly two particles, neither piling up new ones each frame nor
    // letting the old ones run out.
    Step(10);
    ASSERT_EQ(Drawn(system).ParticleCount(), 2);
    EXPECT_EQ(Drawn(system).Particles()[0].Position, glm::vec3(5, 5, 0));
}

TEST_F(ParticlesRenderSystemTest, LeavingElementsStopBeingDrawnAtTheEndOfTheFrame) {
    ParticlesRenderSystem* system = MakeSystem("Crowd");
    ParticlesRenderElement* a = MakeElement("Crowd", {0, 0, 0});
    MakeElement("Crowd", {1, 0, 0});
    ParticlesRenderElement* c = MakeElement("Crowd", {2, 0, 0});
    Step();
    ASSERT_EQ(Drawn(system).ParticleCount(), 3);

    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Drawn(system).ParticleCount(), 2);
    // The remaining particles close up: with the first element gone, index 0 now holds the one
    // placed at x = 1.
    EXPECT_EQ(Drawn(system).Particles()[0].Position, glm::vec3(1, 0, 0));
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(Drawn(system).ParticleCount(), 3);

    engine::World::Destroy(&c->Owner());
    Step(2);
    EXPECT_EQ(system->ElementCount(), 2u);
    EXPECT_EQ(Drawn(system).ParticleCount(), 2);
}

TEST_F(ParticlesRenderSystemTest, ElementsBeyondTheBufferAreNotDrawn) {
    ParticlesRenderSystem* system = MakeSystem("Crowd", 4);
    for (int i = 0; i < 7; ++i) MakeElement("Crowd", {float(i), 0, 0});
    Step(3);
    // All seven elements stay registered although only four fit, so the surplus is left out of the
    // drawing and not of the list.
    EXPECT_EQ(system->ElementCount(), 7u);
    EXPECT_EQ(Drawn(system).ParticleCount(), 4);
}

// Scene data asking for billions of particles gets the engine's hard limit and a warning,
// not an allocation that takes the game down.
TEST_F(ParticlesRenderSystemTest, AHugeBudgetIsCapped) {
    // The capture has to exist before MakeSystem, which is where the warning is logged.
    enginetest::LogCapture log;
    ParticlesRenderSystem* system = MakeSystem("Crowd", 2000000000);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Crowd ParticlesRenderSystem"), 1);
    EXPECT_EQ(system->_maxParticles, ParticleSystem::HardParticleLimit);
    MakeElement("Crowd", {0, 0, 0});
    Step();
    EXPECT_EQ(Drawn(system).ParticleCount(), 1);
}

TEST_F(ParticlesRenderSystemTest, NamesFindOneSystemEach) {
    ParticlesRenderSystem* first = MakeSystem("Crowd");
    EXPECT_EQ(ParticlesRenderSystem::GetSystem("Crowd"), first);
    EXPECT_EQ(ParticlesRenderSystem::GetSystem("crowd"), nullptr);  // exact names only
    {
        enginetest::LogCapture log;
        ParticlesRenderSystem* second = MakeSystem("Crowd");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Crowd ParticlesRenderSystem is already exists!"), 1);
        MakeElement("Crowd", {0, 0, 0});
        Step();
        // The element goes to the first holder of the name, and the later system stays empty.
        EXPECT_EQ(Drawn(second).ParticleCount(), 0);
        EXPECT_EQ(Drawn(first).ParticleCount(), 1);
    }
    {
        // A fresh capture keeps the duplicate-name warning above out of this check: an element
        // whose system does not exist stays silent.
        enginetest::LogCapture log;
        ParticlesRenderElement* lost = MakeElement("Nobody", {0, 0, 0});
        Step();
        EXPECT_EQ(lost->System(), nullptr);
        EXPECT_TRUE(log.Empty());
    }
    engine::World::Destroy(&first->Owner());
    Step();
    // The second system still lives under the same name, yet it does not take over when the first
    // one goes.
    EXPECT_EQ(ParticlesRenderSystem::GetSystem("Crowd"), nullptr);
}

}  // namespace
