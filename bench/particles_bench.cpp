// Twenty emitters with about 500 live particles each, updated and drawn into a
// 1280 x 720 frame by the software renderer (headless): a busy crash with blood,
// dust, debris and fireworks all at once.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_system.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_types.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

constexpr int Emitters = 20;
constexpr int LivePerEmitter = 500;
constexpr float Frame = 1.0f / 60.0f;

/// The effect templates, four of each, set to emit steadily so that each keeps about
/// 500 particles alive; or (templates false) plain outlined discs that stay on screen.
std::vector<ParticleSystem*> MakeEmitters(bool templates) {
    const char* names[] = {"Blood", "Dust", "WheelDust", "Crash", "FireWorks"};
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < Emitters; ++i) {
        GameObject* object = nullptr;
        if (templates) {
            auto tmpl = Assets::LoadTemplate(std::string("Particles/") + names[i % 5]);
            object = Instantiate(*tmpl);
        } else {
            object = GameObject::Create("discs");
            auto* s = object->AddComponent<ParticleSystem>();
            s->StartSize = 0.15f;
            s->StartSpeed = 0.6f;
            s->OutlineWidth = 0.02f;
            s->StartColor = Color::FromBytes(220, 40, 50);
        }
        // A 5 x 4 grid over the view.
        object->GetTransform().SetPosition({-7.0f + 3.5f * float(i % 5), -3.0f + 2.0f * float(i / 5), 0.0f});
        auto* s = object->GetComponent<ParticleSystem>();
        s->PlayOnStart = false;
        s->Looping = true;
        s->Duration = 1.0f;
        s->Bursts.clear();
        s->LifetimeRandomness = 0.0f;
        s->MaxParticles = LivePerEmitter;
        s->RateOverTime = float(LivePerEmitter) / s->StartLifetime;
        s->Play();
        systems.push_back(s);
    }
    // Run until every emitter has its full crowd.
    for (int f = 0; f < 200; ++f)
        for (ParticleSystem* s : systems) s->Simulate(Frame);
    return systems;
}

int LiveParticles(const std::vector<ParticleSystem*>& systems) {
    int n = 0;
    for (ParticleSystem* s : systems) n += s->ParticleCount();
    return n;
}

/// range(0): 1 uses the effect templates, 0 plain discs; range(1): 1 draws as well.
void BM_ParticleFrame(benchmark::State& state) {
    const bool templates = state.range(0) != 0;
    const bool draw = state.range(1) != 0;
    World::Get().Reset();
    RegisterGraphicsTypes();
    RegisterParticleTypes();
    Assets::SetRoot(std::string(FLING_SOURCE_DIR) + "/assets");
    Window window(WindowDef{.headless = true});
    Renderer& renderer = window.GetRenderer();
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Size = 5;
    const std::vector<ParticleSystem*> systems = MakeEmitters(templates);

    for (auto _ : state) {
        for (ParticleSystem* s : systems) s->Simulate(Frame);
        if (draw) {
            RenderSystem::DrawCamera(renderer, *camera);
            renderer.Present();
        }
    }
    state.counters["particles"] = double(LiveParticles(systems));
    World::Get().Reset();
}
BENCHMARK(BM_ParticleFrame)
    ->ArgNames({"templates", "draw"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
