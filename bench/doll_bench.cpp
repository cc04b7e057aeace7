// The doll's physics step: fourteen parts with their hinges, the behaviour springs, the
// ground search and, on the vehicle, the holder joints. Goal: under 0.1 ms per step.
#include <benchmark/benchmark.h>

#include "game/game_types.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/ground.h"
#include "gameplay/vehicle/vehicle_part.h"

namespace {

void Reset() {
    engine::World::Get().Reset();
    engine::RoutineScheduler::Get().Reset();
    engine::SceneManager::Reset();
    engine::Time::Driver::Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::Random::InitState(7);
}

void Block(glm::vec2 center, glm::vec2 size) {
    auto* go = engine::GameObject::Create("ground");
    go->GetTransform().SetPosition({center, 0});
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<Ground>();
}

Doll* MakeDoll() {
    auto tmpl = engine::Assets::LoadTemplate("Dolls/Simple");
    Doll* doll = engine::Instantiate(*tmpl)->GetComponent<Doll>();
    DollPose::Load("Poses/NoVehicle/1 Standing").Set(*doll);
    return doll;
}

/// Seated on a moving seat (holders and the riding springs), or thrown down a flight of
/// stairs at full power (flying, curling and tumbling springs, contacts, the ground search).
void Build(bool riding) {
    Reset();
    Doll* doll = MakeDoll();
    if (riding) {
        auto* seat = engine::GameObject::Create("seat");
        seat->GetTransform().SetPosition({0, 0.83f, 0});
        auto* body = seat->AddComponent<engine::Rigidbody>();
        body->SetMass(80);
        body->SetUseGravity(false);
        seat->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 0.3f});
        seat->AddComponent<VehiclePart>();
        body->SetVelocity({6, 0});
        doll->ArrowEnd->SetActive(false);
    } else {
        Block({-6, -5}, {14, 10});
        for (int i = 0; i < 48; ++i) Block({1.6f + 1.2f * i, -5.0f - 0.7f * i}, {1.2f, 10});
    }
    engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    doll->StartSimulate(riding ? 0.0f : 1.0f);
}

void DollStep(benchmark::State& state, bool riding) {
    engine::Log::SetConsoleSink(false);
    RegisterGameTypes();
    Build(riding);
    int steps = 0;
    for (auto _ : state) {
        // Three seconds of a run, then the same again, so every measured step is a live one.
        if (++steps == 150) {
            state.PauseTiming();
            Build(riding);
            steps = 0;
            state.ResumeTiming();
        }
        engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    }
    state.counters["bodies"] = engine::PhysicsWorld::Get().BodyCount();
    Reset();
}

void BM_DollStepRiding(benchmark::State& state) { DollStep(state, true); }
void BM_DollStepDownStairs(benchmark::State& state) { DollStep(state, false); }

}  // namespace

BENCHMARK(BM_DollStepRiding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DollStepDownStairs)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
