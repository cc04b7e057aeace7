// A run frame at the peak of a crash, drawn headless by the software renderer at
// 1280 x 720: a level of static scenery (batched or not), a doll on a cart, and every
// effect of the run at its particle budget (blood, crash debris, dust, wheel dust,
// fireworks); optionally the parallax backdrop of custom levels. Each iteration steps
// the particles one frame from the same peak state, fires the bursts of one crash
// frame (each looking up the ground around it) and draws the frame.
//
// Goal: under 8 ms a frame at the peak, under 4 ms without effects.
// FLING_BENCH_SHOT=<file.png> writes the frame once, to look at what is measured.
//
// BM_CrashPeakInRun: the same peak in the real run scene, at 1280 x 720 and
// 2340 x 1080: a level, the doll on a vehicle launched at full power, the run's
// interface over it and physics stepping, every effect filled to its budget around
// the doll once the crash is under way and fed each frame with a crash frame's
// bursts. Each iteration is one whole frame of the host (physics, interface, effects,
// drawing, present). Goal: under 8 ms a frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game_types.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "gameplay/run/game.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/window.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/effects/static_batch_collection.h"
#include "gameplay/effects/static_batch_manager.h"

namespace {

using namespace engine;

constexpr float Frame = 1.0f / 60.0f;

std::shared_ptr<Material> GroundMaterial() {
    auto material = std::make_shared<Material>();
    material->Name = "Ground";
    material->MainColor = Color::FromBytes(96, 72, 52);
    return material;
}

/// The top of the bench level's stairs at `x`.
float StairTop(float x) { return 1.4f - 0.45f * std::floor((x + 14.0f) / 1.2f); }

/// Stairs, ramps and blocks as static meshes, each with its own outline mesh: about
/// what a built-in level draws.
void MakeLevel(const std::shared_ptr<Material>& fill, const std::shared_ptr<Material>& ink) {
    auto piece = [&](glm::vec2 at, std::vector<glm::vec2> outline) {
        // The level's collider: the piece's bounds.
        glm::vec2 low = outline[0], high = outline[0];
        for (glm::vec2 p : outline) low = glm::min(low, p), high = glm::max(high, p);
        GameObject* solid = GameObject::Create("solid");
        solid->GetTransform().SetPosition({at + (low + high) * 0.5f, 0});
        solid->AddComponent<BoxCollider>()->SetSize(high - low);
        for (int pass = 0; pass < 2; ++pass) {
            GameObject* object = GameObject::Create(pass ? "ground" : "ground outline");
            object->GetTransform().SetPosition({at, 0});
            object->AddComponent<StaticObject>();
            auto* mesh = object->AddComponent<MeshRenderer>();
            mesh->SharedMaterial = pass ? fill : ink;
            mesh->SortingOrder = pass;
            const float grow = pass ? 0.0f : 0.06f;
            glm::vec2 centre{0.0f};
            for (glm::vec2 p : outline) centre += p / float(outline.size());
            for (glm::vec2 p : outline) mesh->Vertices.push_back(p + glm::normalize(p - centre) * grow);
            for (int i = 1; i + 1 < int(outline.size()); ++i) mesh->Triangles.insert(mesh->Triangles.end(), {0, i, i + 1});
            mesh->Colors.assign(outline.size(), Color::White());
            mesh->Colors[0] = mesh->Colors[1] = Color(0.8f, 0.8f, 0.8f, 1);
        }
    };
    // Stairs down to the right, the doll and cart resting on the steps around x = 0.
    for (int i = 0; i < 24; ++i)
        piece({-14.0f + 1.2f * float(i), 1.4f - 0.45f * float(i)}, {{0, -6}, {1.2f, -6}, {1.2f, 0}, {0, 0}});
    piece({10, -9.6f}, {{0, 0}, {6, 0}, {6, 2.5f}});  // a ramp
    for (int i = 0; i < 8; ++i) piece({-12.0f + 3.0f * float(i), -10.6f}, {{0, 0}, {3, 0}, {3, 1}, {0, 1}});
}

/// A doll of fourteen outlined parts riding a cart of five.
void MakeDollAndCart() {
    auto part = [](glm::vec2 at, glm::vec2 size, float angle, Color color, int order) {
        GameObject* object = GameObject::Create("part");
        object->GetTransform().SetPosition({at, 0});
        object->GetTransform().SetEulerAngles({0, 0, angle});
        auto* shape = object->AddComponent<ShapeRenderer>();
        shape->Size = size;
        shape->FillColor = color;
        shape->ShadeColor = color * 0.8f;
        shape->SortingOrder = order;
    };
    const Color skin = Color::FromBytes(240, 200, 160), shirt = Color::FromBytes(60, 120, 220);
    for (int i = 0; i < 14; ++i)
        part({-1.0f + 0.15f * float(i % 5), -2.0f + 0.3f * float(i / 5)}, {0.28f, 0.7f}, 20.0f * float(i),
             i < 4 ? skin : shirt, 10);
    for (int i = 0; i < 5; ++i) part({-1.5f + 0.8f * float(i), -3.2f}, {0.9f, 0.4f}, 5.0f * float(i), Color(0.8f, 0.2f, 0.2f), 9);
}

/// The bursts one frame of a crash fires: blood at the doll's hits, a part breaking
/// off, dust where things land, the wheels skidding.
void FireCrashFrame() {
    const struct {
        const char* name;
        float strength;
        glm::vec2 at;
    } bursts[] = {{"Blood", 0.06f, {-0.8f, -1.6f}}, {"Blood", 0.06f, {-0.5f, -1.9f}}, {"Blood", 0.2f, {-0.2f, -1.4f}},
                  {"Blood", 0.06f, {0.1f, -2.2f}},  {"Crash", 1.5f, {-0.4f, -3.0f}},  {"Dust", 0.6f, {-1.0f, 0.0f}},
                  {"Dust", 0.6f, {0.2f, 0.0f}},     {"WheelDust", 0.2f, {0.6f, 0.0f}}};
    for (const auto& b : bursts) {
        glm::vec2 at = b.at;
        if (at.y == 0.0f) at.y = StairTop(at.x) + 0.02f;  // on the ground
        if (ParticleElement* effect = ParticlesManager::Get(b.name)) effect->Emit({at, 0}, 0, b.strength);
    }
}

/// Fires every effect until it holds its budget, as at the peak of a crash.
std::vector<ParticleSystem*> FireCrashPeak() {
    std::vector<ParticleSystem*> systems;
    // `onGround`: at the stairs' top under each point (dust, wheel dust).
    auto fire = [&](const char* name, int bursts, float strength, glm::vec2 at, glm::vec2 spread, bool onGround = false) {
        ParticleElement* effect = ParticlesManager::Get(name);
        if (!effect) return;
        for (int i = 0; i < bursts; ++i) {
            const float t = bursts > 1 ? float(i) / float(bursts - 1) - 0.5f : 0.0f;
            glm::vec2 point = at + spread * t;
            if (onGround) point.y = StairTop(point.x) + 0.02f;
            effect->Emit({point, 0}, 0, strength);
            effect->System()->Simulate(Frame);
        }
        systems.push_back(effect->System());
    };
    fire("Blood", 12, 0.5f, {-0.6f, -1.6f}, {1.5f, 0.6f});
    fire("Crash", 8, 5.0f, {-0.5f, -3.0f}, {2.0f, 0.4f});
    fire("Dust", 12, 1.5f, {-0.5f, 0.0f}, {5.0f, 0.0f}, true);
    fire("WheelDust", 40, 0.3f, {0.5f, 0.0f}, {2.0f, 0.0f}, true);
    fire("FireWorks", 4, 1.0f, {2.0f, 2.0f}, {8.0f, 2.0f});
    for (int f = 0; f < 12; ++f)
        for (ParticleSystem* s : systems) s->Simulate(Frame);
    return systems;
}

/// range(0): effects at their peak; range(1): scenery batched; range(2): parallax backdrop.
void BM_CrashPeakFrame(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    const bool batched = state.range(1) != 0;
    const bool backdrop = state.range(2) != 0;
    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    RegisterGameTypes();
    Assets::SetRoot(std::string(FLING_SOURCE_DIR) + "/assets");
    engine::Window window(WindowDef{.width = 1280, .height = 720, .vsync = false, .headless = true});
    Renderer& renderer = window.GetRenderer();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, -1, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->Size = 7;
    camera->BackgroundColor = Color::FromBytes(143, 211, 244);

    auto fill = GroundMaterial();
    auto ink = std::make_shared<Material>();
    ink->Name = "Ground outline";
    ink->MainColor = Color::FromBytes(40, 40, 48);
    MakeLevel(fill, ink);
    MakeDollAndCart();
    if (backdrop) {
        // A custom level: the player's background colour, which the backdrop is tinted by.
        camera->BackgroundColor = App::BackGroundColors()[0];
        GameObject* generator = Instantiate(*Assets::LoadTemplate("ParallaxElements/Backdrop"));
        generator->GetTransform().SetPosition({-12, -6, 0});
    }
    if (batched) GameObject::Create("batching")->AddComponent<StaticBatchManager>();

    Instantiate(*Assets::LoadTemplate("Particles/ParticlesManager"));
    PhysicsWorld::Get().Step();  // the colliders join the world
    std::vector<ParticleSystem*> systems;
    std::vector<std::vector<Particle>> peak;
    if (effects) {
        systems = FireCrashPeak();
        for (ParticleSystem* s : systems) peak.emplace_back(s->Particles().begin(), s->Particles().end());
    }
    World::Get().FlushDestroyed();

    bool shot = false;
    for (auto _ : state) {
        for (size_t i = 0; i < systems.size(); ++i) {
            systems[i]->SetParticles(peak[i], int(peak[i].size()));
            systems[i]->Simulate(Frame);
        }
        if (effects) FireCrashFrame();
        RenderSystem::DrawCamera(renderer, *camera);
        renderer.Present();
        if (!shot) {
            shot = true;
            if (const char* file = std::getenv("FLING_BENCH_SHOT")) {
                renderer.SetFrameCapture(true);
                RenderSystem::DrawCamera(renderer, *camera);
                renderer.Present();
                renderer.SaveLastFrame(file);
                renderer.SetFrameCapture(false);
            }
        }
    }
    int particles = 0;
    for (ParticleSystem* s : systems) particles += s->ParticleCount();
    state.counters["particles"] = double(particles);
    World::Get().Reset();
}
BENCHMARK(BM_CrashPeakFrame)
    ->ArgNames({"effects", "batched", "backdrop"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CrashPeakInRun(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    Log::SetConsoleSink(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fling-crash-bench";
    std::filesystem::create_directories(data);
    HostOptions options;
    options.headless = true;
    options.width = int(state.range(0));
    options.height = int(state.range(1));
    options.dataDir = data.string();
    options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
    int particles = 0;
    {
        Host host(options);
        RegisterGameTypes();
        App::Init();
        const char* level = std::getenv("FLING_BENCH_LEVEL");
        App::CurrentLevelName = level && *level ? level : "Meteor Shower";
        Game::_vehicleName = App::Vehicles().Contains("Jeep") ? "Jeep" : "";
        Game::LaunchWhenReady = 1.0f;
        SceneManager::LoadSceneNow("Game");
        // Launched, then half a second into the flight: the crash begins.
        for (int i = 0; i < 40; ++i) host.StepFrame(1.0 / 60.0);
        auto around = [] {
            Camera* camera = Camera::Main();
            return camera ? glm::vec2(camera->GetTransform().Position()) : glm::vec2(0.0f);
        };
        // Every effect up to its budget around the doll, as at the height of a crash.
        auto fill = [&] {
            const glm::vec2 at = around();
            const struct {
                const char* name;
                int bursts;
                float strength;
            } effects[] = {{"Blood", 12, 0.5f}, {"Crash", 8, 5.0f}, {"Dust", 12, 1.5f}, {"WheelDust", 40, 0.3f},
                           {"FireWorks", 4, 1.0f}};
            for (const auto& e : effects)
                if (ParticleElement* effect = ParticlesManager::Get(e.name))
                    for (int i = 0; i < e.bursts; ++i) {
                        const float t = e.bursts > 1 ? float(i) / float(e.bursts - 1) - 0.5f : 0.0f;
                        effect->Emit({at + glm::vec2(4.0f * t, -1.0f + t), 0}, 0, e.strength);
                    }
        };
        fill();
        for (int i = 0; i < 12; ++i) host.StepFrame(1.0 / 60.0);
        int frame = 0;
        for (auto _ : state) {
            const glm::vec2 at = around();
            for (const char* name : {"Blood", "Blood", "Crash", "Dust", "WheelDust"})
                if (ParticleElement* effect = ParticlesManager::Get(name))
                    effect->Emit({at + glm::vec2(0.3f * float(frame % 7) - 1.0f, -0.5f), 0}, 0, 0.4f);
            if (++frame % 30 == 0) fill();  // kept at the budget
            host.StepFrame(1.0 / 60.0);
        }
        if (const char* file = std::getenv("FLING_BENCH_SHOT")) {
            Renderer& renderer = host.GetWindow().GetRenderer();
            renderer.SetFrameCapture(true);
            host.StepFrame(1.0 / 60.0);
            renderer.SaveLastFrame(std::string(file) + "-" + std::to_string(options.width) + ".png");
            renderer.SetFrameCapture(false);
        }
        for (const char* name : {"Blood", "Crash", "Dust", "WheelDust", "FireWorks"})
            if (ParticleElement* effect = ParticlesManager::Get(name))
                if (effect->System()) particles += effect->System()->ParticleCount();
    }
    state.counters["particles"] = double(particles);
    std::filesystem::remove_all(data);
    Log::SetConsoleSink(true);
}
BENCHMARK(BM_CrashPeakInRun)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({2340, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
