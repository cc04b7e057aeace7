/*
 * Checks how a particle system emits, ages, draws and drops its particles. A test usually takes a
 * quiet emitter from MakeSystem, sets the fields it cares about, starts it with Emit or Play, and
 * reads back ParticleCount or Particles. Time advances in two ways: Simulate moves one system by
 * the given seconds, while Step runs whole engine frames, which brings in the time scale and
 * play-on-start. Tests that loop over cases destroy each emitter before building the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_types.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/assets_root.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public enginetest::EngineTest {
protected:
    // The base set-up runs first, then the particle types are registered, before a test body
    // creates a system or loads a template that holds one.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterParticleTypes();
    }

    /// A system that only emits when told to, with particles that live long.
    static ParticleSystem* MakeSystem(const char* name = "emitter", GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        auto* system = go->AddComponent<ParticleSystem>();
        // With no automatic start, no rate and a 100 s lifetime, ParticleCount is simply the
        // number emitted so far. Other fields keep their defaults, and some tests depend on that,
        // such as the burst test needing a system that loops.
        system->PlayOnStart = false;
        system->RateOverTime = 0;
        system->StartLifetime = 100;
        return system;
    }
};

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndAgainWhenLooping) {
    ParticleSystem* s = MakeSystem();
    s->Duration = 1.0f;
    // A burst reads as time, count, cycles, interval. Steps 1 and 3 begin at 0 s and 0.5 s and add
    // 5 and 3, giving 8. Step 5 begins the second pass of the 1 s duration, so the same bursts
    // fire again: 13, then 16 at step 7.
    s->Bursts = {{0.0f, 5, 1, 0.5f}, {0.5f, 3, 1, 0.5f}};
    s->Play();
    // After each 0.25 s step: bursts due in [start, end) of that step have fired.
    const int expected[] = {5, 5, 8, 8, 13, 13, 16, 16};
    for (int i = 0; i < 8; ++i) {
        s->Simulate(0.25f);
        EXPECT_EQ(s->ParticleCount(), expected[i]) << "after step " << i + 1;
    }
}

TEST_F(ParticleSystemTest, RepeatedBurstCyclesFireAtTheirInterval) {
    ParticleSystem* s = MakeSystem();
    s->Duration = 10.0f;
    s->Bursts = {{0.1f, 2, 3, 0.2f}};  // at 0.1, 0.3 and 0.5
    s->Play();
    // Ten steps cover 1 s, well short of the 10 s duration, so the system never loops and the
    // total is 3 cycles of 2 particles.
    for (int i = 0; i < 10; ++i) s->Simulate(0.1f);
    EXPECT_EQ(s->ParticleCount(), 6);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    ParticleSystem* s = MakeSystem();
    s->RateOverTime = 30;
    s->Duration = 5;
    s->Play();
    for (int i = 0; i < 60; ++i) s->Simulate(1.0f / 60.0f);
    // One second at 30 per second; the tolerance of one allows for a fraction of a particle still
    // being owed after the last step.
    EXPECT_NEAR(s->ParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOut) {
    ParticleSystem* s = MakeSystem();
    s->StartLifetime = 0.5f;
    s->Emit(10);
    ASSERT_EQ(s->ParticleCount(), 10);
    s->Simulate(0.4f);
    ASSERT_EQ(s->ParticleCount(), 10);
    for (const Particle& p : s->Particles()) {
        EXPECT_FLOAT_EQ(p.StartLifetime, 0.5f);
        // 0.4 s of the 0.5 s life is spent, leaving 0.1 s and an age of 0.4 / 0.5 = 0.8. The next
        // 0.2 s step overshoots the end, so all ten go together.
        EXPECT_NEAR(p.RemainingLifetime, 0.1f, 1e-5);
        EXPECT_NEAR(p.NormalizedAge(), 0.8f, 1e-4);
    }
    s->Simulate(0.2f);
    EXPECT_EQ(s->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RandomisedStartValuesStayWithinTheirRange) {
    ParticleSystem* s = MakeSystem();
    s->StartLifetime = 2.0f;
    // Randomness only takes away from the start value, by up to that fraction: lifetime runs from
    // 2 x (1 - 0.5) = 1 to 2, size from 0.4 x 0.75 = 0.3 to 0.4, and speed from 0 to 3.
    s->LifetimeRandomness = 0.5f;
    s->StartSize = 0.4f;
    s->SizeRandomness = 0.25f;
    s->StartSpeed = 3.0f;
    s->SpeedRandomness = 1.0f;
    s->Emit(200);
    // Both start outside the possible range of 1 to 2, so the first particle replaces them.
    float shortest = 10, longest = 0;
    for (const Particle& p : s->Particles()) {
        EXPECT_GE(p.StartLifetime, 1.0f);
        EXPECT_LE(p.StartLifetime, 2.0f);
        EXPECT_GE(p.StartSize.x, 0.3f - 1e-6f);
        EXPECT_LE(p.StartSize.x, 0.4f + 1e-6f);
        EXPECT_LE(glm::length(p.Velocity), 3.0f + 1e-4f);
        shortest = std::min(shortest, p.StartLifetime);
        longest = std::max(longest, p.StartLifetime);
    }
    EXPECT_LT(shortest, 1.2f);  // the whole range is used, not one value
    EXPECT_GT(longest, 1.8f);
}

TEST_F(ParticleSystemTest, TheCapDropsEmissionBeyondMaxParticles) {
    ParticleSystem* s = MakeSystem();
    s->MaxParticles = 20;
    s->Emit(15);
    // Only 5 of these 15 fit under the cap of 20. The burst of 50 below then finds no room at all.
    s->Emit(15);
    EXPECT_EQ(s->ParticleCount(), 20);
    s->Bursts = {{0.0f, 50, 1, 0}};
    s->Play();
    s->Simulate(0.1f);
    EXPECT_EQ(s->ParticleCount(), 20);

    // Writing particles back obeys the same cap as emitting: 40 are offered and 20 are kept.
    std::vector<Particle> many(40);
    s->SetParticles(many, 40);
    EXPECT_EQ(s->ParticleCount(), 20);
}

// What a named effect does with a strength: count, lifetime, speed and size scale with it.
TEST_F(ParticleSystemTest, EmitWithAStrengthScalesCountLifetimeSpeedAndSize) {
    struct Case {
        float strength;
        int count;
    };
    const Case cases[] = {{1.0f, 10}, {0.5f, 5}, {0.25f, 2}, {5.0f, 50}, {0.0f, 0}};
    for (const Case& c : cases) {
        ParticleSystem* s = MakeSystem();
        const float lifetime = 0.8f, speed = 4.0f, size = 0.2f;
        s->StartLifetime = lifetime * c.strength;
        s->StartSpeed = speed * c.strength;
        s->StartSize = size * c.strength;
        // At strength 0.25 the product is 2.5, which rounds to 2 rather than 3, as the table
        // expects. At strength 0 nothing is emitted, so the loop below has no particles to check.
        s->Emit(int(std::nearbyint(10 * c.strength)));  // halves to the even neighbour
        ASSERT_EQ(s->ParticleCount(), c.count) << "strength " << c.strength;
        for (const Particle& p : s->Particles()) {
            EXPECT_FLOAT_EQ(p.StartLifetime, lifetime * c.strength);
            EXPECT_NEAR(glm::length(p.Velocity), speed * c.strength, 1e-4);
            EXPECT_FLOAT_EQ(p.StartSize.x, size * c.strength);
        }
        World::DestroyImmediate(&s->Owner());
    }
}

TEST_F(ParticleSystemTest, ParticlesFreezeAtTimeScaleZeroAndMoveInGameTime) {
    ParticleSystem* s = MakeSystem();
    s->Gravity = 10;
    s->StartLifetime = 1.0f;
    s->RateOverTime = 60;
    s->Duration = 10;
    s->Play();
    // Six frames of 1/60 s emit at 60 per second. Less than 0.2 s of game time passes in the whole
    // test against a 1 s lifetime, so no particle dies and index 0 stays the same one.
    Step(6);
    const int count = s->ParticleCount();
    ASSERT_GT(count, 0);
    // Taken as a copy, because the live particle goes on changing and the later checks need its
    // old values.
    const Particle first = s->Particles()[0];

    Time::SetTimeScale(0);
    Step(30);
    // Compared exactly: at scale 0 there must be no emission, movement or ageing at all, even over
    // 30 frames.
    EXPECT_EQ(s->ParticleCount(), count);
    EXPECT_EQ(s->Particles()[0].Position, first.Position);
    EXPECT_EQ(s->Particles()[0].RemainingLifetime, first.RemainingLifetime);

    Time::SetTimeScale(0.5f);
    Step(2);  // 2 frames of 1/60 s real time: 1/60 s of game time
    EXPECT_NEAR(s->Particles()[0].RemainingLifetime, first.RemainingLifetime - 1.0f / 60.0f, 1e-4);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDuration) {
    ParticleSystem* s = MakeSystem();
    s->Looping = false;
    s->Duration = 1.0f;
    s->RateOverTime = 10;
    s->StartLifetime = 0.5f;
    s->Play();
    // Ten steps use up the 1 s duration, but particles born in the last half second are still
    // alive. The six further steps, 0.6 s, outlast the 0.5 s lifetime of even the youngest.
    for (int i = 0; i < 10; ++i) s->Simulate(0.1f);
    EXPECT_FALSE(s->IsEmitting());
    EXPECT_TRUE(s->IsPlaying());  // its particles still live
    EXPECT_TRUE(s->IsAlive());
    for (int i = 0; i < 6; ++i) s->Simulate(0.1f);
    EXPECT_EQ(s->ParticleCount(), 0);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsAlive());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem* parent = MakeSystem("explosion");
    ParticleSystem* child = MakeSystem("sparks", &parent->Owner());
    for (ParticleSystem* s : {parent, child}) {
        s->RateOverTime = 20;
        s->Duration = 5;
    }
    // Play, Stop and Clear called on the parent act on the child too unless told otherwise, as
    // Play(false) is further down.
    parent->Play();
    EXPECT_TRUE(child->IsEmitting());
    // Each system is stepped by its own call; 0.5 s at 20 per second gives each about ten
    // particles.
    for (int i = 0; i < 5; ++i) {
        parent->Simulate(0.1f);
        child->Simulate(0.1f);
    }
    ASSERT_GT(child->ParticleCount(), 0);

    parent->Stop();
    EXPECT_FALSE(parent->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_GT(child->ParticleCount(), 0);  // stopping lets live particles play out
    EXPECT_TRUE(parent->IsAlive());

    parent->Clear();
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());

    parent->Play(false);
    EXPECT_TRUE(parent->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    parent->Emit(3);
    // A plain Stop left live particles in place earlier. With both arguments true, the three just
    // emitted vanish at once, without a step.
    parent->Stop(true, true);
    EXPECT_EQ(parent->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnStartPlaysBeforeTheFirstFrameUnlessSwitchedOff) {
    // Built without MakeSystem, which would switch PlayOnStart off, so this also checks that the
    // default is on. For the second system the flag is cleared after AddComponent but before the
    // first frame, which is still early enough.
    auto* go = GameObject::Create("auto");
    auto* autoPlay = go->AddComponent<ParticleSystem>();
    auto* manual = GameObject::Create("manual")->AddComponent<ParticleSystem>();
    manual->PlayOnStart = false;  // what code firing bursts does in its OnCreate
    Step();
    EXPECT_TRUE(autoPlay->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem* s = MakeSystem();
        s->Space = space;
        // A point shape and zero speed put the particle exactly on the emitter and keep it there,
        // so its position can be compared without a tolerance.
        s->Shape = EmitterShape::Point;
        s->StartSpeed = 0;
        s->Owner().GetTransform().SetPosition({2, 3, 0});
        s->Emit(1);
        // The emitter moves only after the birth, which is what tells the two spaces apart: the
        // stored position is (2, 3, 0) in world space and (0, 0, 0) in local space.
        s->Owner().GetTransform().SetPosition({10, 3, 0});
        s->Simulate(0.1f);
        const glm::vec3 stored = s->Particles()[0].Position;
        if (space == SimulationSpace::World)
            EXPECT_EQ(stored, glm::vec3(2, 3, 0));  // where it was born, in world space
        else
            EXPECT_EQ(stored, glm::vec3(0, 0, 0));  // the emitter's origin, wherever it goes
        World::DestroyImmediate(&s->Owner());
    }
}

TEST_F(ParticleSystemTest, ShapesAimParticlesWhereTheySay) {
    ParticleSystem* s = MakeSystem();
    // Unit speed makes each velocity a direction too, so the dot products below are cosines.
    s->StartSpeed = 1;
    s->ShapeAngle = 30;
    s->ShapeRadius = 0.5f;
    s->Owner().GetTransform().SetEulerAngles({0, 0, 90});  // local up points to world -x

    s->Shape = EmitterShape::Cone;
    s->Emit(100);
    for (const Particle& p : s->Particles()) {
        // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents
        // that. The factor turns radians into degrees.
        float fromUp = std::acos(std::clamp(glm::dot(p.Velocity, glm::vec3(-1, 0, 0)), -1.0f, 1.0f)) * 57.2958f;
        EXPECT_LE(fromUp, 30.01f);
        EXPECT_LE(glm::length(p.Position), 0.5f + 1e-4f);
    }
    s->Clear();
    s->Shape = EmitterShape::Circle;
    s->Emit(100);
    for (const Particle& p : s->Particles()) {
        EXPECT_LE(glm::length(p.Position), 0.5f + 1e-4f);
        // A particle almost on the centre has no usable outward direction, and normalising a zero
        // vector gives NaN, so those are skipped. A cosine above 0.999 means within about 2.6
        // degrees of straight outward.
        if (glm::length(p.Position) > 1e-3f) {  // outward from the centre
            EXPECT_GT(glm::dot(glm::normalize(p.Position), p.Velocity), 0.999f);
        }
    }
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem* s = MakeSystem();
    s->Emit(5);
    // The buffer is larger than the live count on purpose: GetParticles returns how many it
    // filled, 5 of 8.
    std::vector<Particle> buffer(8);
    ASSERT_EQ(s->GetParticles(buffer), 5);
    buffer[1].Position = {4, 5, 6};
    buffer[1].Rotation3D = {10, 20, 30};
    buffer[1].StartSize = {1, 2, 3};
    buffer[1].StartColor = {10, 20, 30, 40};
    buffer[1].RemainingLifetime = 0.1f;
    s->SetParticles(buffer, 3);  // the rest are dropped
    ASSERT_EQ(s->ParticleCount(), 3);
    const Particle& p = s->Particles()[1];
    EXPECT_EQ(p.Position, glm::vec3(4, 5, 6));
    EXPECT_EQ(p.Rotation3D, glm::vec3(10, 20, 30));
    EXPECT_EQ(p.StartSize, glm::vec3(1, 2, 3));
    EXPECT_EQ(p.StartColor, (Color32{10, 20, 30, 40}));
    // Only the edited particle has less than 0.2 s left; the other two keep the 100 s from
    // MakeSystem.
    s->Simulate(0.2f);
    EXPECT_EQ(s->ParticleCount(), 2);  // the one given 0.1 s to live is gone
}

TEST_F(ParticleSystemTest, ColourPerEmissionGivesABurstOneColour) {
    ParticleSystem* s = MakeSystem();
    s->RandomColors = {Color::Red(), Color::Green(), Color::Blue()};
    s->ColorPerEmission = true;
    for (int burst = 0; burst < 4; ++burst) {
        // Bursts may differ in colour from one another, so the system is emptied first and only
        // particles of one burst are compared.
        s->Clear();
        s->Emit(20);
        for (const Particle& p : s->Particles()) EXPECT_EQ(p.StartColor, s->Particles()[0].StartColor);
    }
    s->ColorPerEmission = false;
    s->Emit(200);
    bool mixed = false;
    for (const Particle& p : s->Particles()) mixed |= p.StartColor != s->Particles()[0].StartColor;
    EXPECT_TRUE(mixed);
}

// One big particle drawn into a 160 x 100 target at 10 px per unit, its centre at (80, 50).
TEST_F(ParticleSystemTest, ParticlesDrawAsOutlinedShapesWithTheirLifetimeColour) {
    WindowDef def;
    def.headless = true;
    Window window(def);
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->BackgroundColor = Color::Black();
    camera->TargetTexture = std::make_shared<Texture>(Texture::CreateTarget(window.GetRenderer(), 160, 100));

    struct Case {
        ParticleLook look;
        Color32 center;
    };
    const Case cases[] = {{ParticleLook::Circle, {255, 0, 0, 255}}, {ParticleLook::Square, {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        ParticleSystem* s = MakeSystem();
        s->Look = c.look;
        // A width of 40 px spans 20 px either side of the centre, and the 5 px outline takes the
        // outer part, from 15 to 20. So 17 px out lands in the ring and 30 px out on the
        // background. Along this horizontal line the circle and the square agree, so both share
        // the same checks.
        s->StartSize = 4;  // 40 px across
        s->StartSpeed = 0;
        s->StartColor = Color::Red();
        s->OutlineWidth = 0.5f;  // 5 px
        s->OutlineColor = Color::Blue();
        // This tints the start colour over the particle's life: opaque white leaves red unchanged
        // at birth, then alpha falls towards 0.
        s->ColorOverLifetime = {{0.0f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
        s->Emit(1);

        Renderer& renderer = window.GetRenderer();
        RenderSystem::DrawCamera(renderer, *camera);
        // The camera's texture is made the current target for the readback and released again
        // afterwards.
        renderer.SetTarget(camera->TargetTexture.get());
        Image pixels = renderer.ReadPixels();
        renderer.SetTarget(nullptr);
        EXPECT_EQ(pixels.GetPixel(80, 50), c.center);
        EXPECT_EQ(pixels.GetPixel(80 + 17, 50), (Color32{0, 0, 255, 255}));  // in the outline ring
        EXPECT_EQ(pixels.GetPixel(80 + 30, 50), (Color32{0, 0, 0, 255}));    // outside
        EXPECT_EQ(pixels.GetPixel(5, 5), (Color32{0, 0, 0, 255}));

        // Halfway through its life the colour over lifetime has faded it to half.
        s->SetParticles(std::vector<Particle>{[&] {
                            // A copy of the live particle with only its age changed, set directly
                            // so that no simulation step is needed. The argument is complete
                            // before SetParticles replaces the list it was read from.
                            Particle p = s->Particles()[0];
                            p.RemainingLifetime = p.StartLifetime / 2;
                            return p;
                        }()},
                        1);
        RenderSystem::DrawCamera(renderer, *camera);
        renderer.SetTarget(camera->TargetTexture.get());
        Color32 half = renderer.ReadPixels().GetPixel(80, 50);
        renderer.SetTarget(nullptr);
        // Half alpha over the black background turns 255 into about 128; the tolerance covers
        // rounding in the blend.
        EXPECT_NEAR(half.r, 128, 3);
        EXPECT_EQ(half.b, 0);
        // Without this the circle would still be at the centre of the picture when the square is
        // drawn.
        World::DestroyImmediate(&s->Owner());
    }
}

TEST_F(ParticleSystemTest, EveryEffectTemplateLoadsUnderItsEffectName) {
    // Set up ahead of the loop so that short names such as Particles/Blood are found under the
    // source tree's assets folder.
    enginetest::AssetsRootScope root(std::string(FLING_SOURCE_DIR) + "/assets");
    for (const char* name : {"Blood", "Dust", "WheelDust", "Crash", "FireWorks"}) {
        auto tmpl = Assets::LoadTemplate(std::string("Particles/") + name);
        // Asserted rather than expected, because the template is dereferenced on the next line;
        // the same goes for the component below.
        ASSERT_TRUE(tmpl) << name;
        GameObject* effect = Instantiate(*tmpl);
        auto* system = effect->GetComponent<ParticleSystem>();
        ASSERT_NE(system, nullptr) << name;
        EXPECT_EQ(tmpl->roots[0].name, name);  // effects are looked up by their object's name
        system->Emit(10);
        EXPECT_EQ(system->ParticleCount(), 10) << name;
        // No frame has run, so play-on-start has not begun and only the ten emitted by hand are
        // counted. Still having ten after 0.1 s means that none of them lives shorter than that.
        system->Simulate(0.1f);
        EXPECT_EQ(system->ParticleCount(), 10) << name;
    }
}

}  // namespace
