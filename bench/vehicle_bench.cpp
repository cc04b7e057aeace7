// The cost of one physics step of the heaviest vehicle (the Truck: thirteen bodies, twelve
// breakable joints) with the Simple doll riding it, on a flat floor, during the first two
// seconds of a full-power launch. Goal: under 0.2 ms a step.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/game_types.h"
#include "engine/base/log.h"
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
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/ground.h"
#include "gameplay/vehicle/vehicle.h"

namespace {

/// A fresh world with the floor, the Truck and its rider, launched at full power.
void Launch() {
    engine::World::Get().Reset();
    engine::RoutineScheduler::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    auto* floor = engine::GameObject::Create("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1});
    floor->AddComponent<Ground>();
    Doll* doll = engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/Simple"))->GetComponent<Doll>();
    Vehicle* truck = engine::Instantiate(*engine::Assets::LoadTemplate("Vehicles/Truck"))->GetComponent<Vehicle>();
    doll->SetPose(*truck->Poses().front());
    engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    doll->HoldersBreakForce += truck->AddDollHoldersBreakForce();
    doll->StartSimulate(1.0f);
    truck->StartSimulate(1.0f, false);
}

void BM_TruckWithRiderStep(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Assets::SetRoot(FLING_SOURCE_DIR "/assets");
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    RegisterGameTypes();
    constexpr int StepsPerRide = 100;  // two seconds of game time
    int step = StepsPerRide;
    for (auto _ : state) {
        if (step == StepsPerRide) {
            state.PauseTiming();
            Launch();
            step = 0;
            state.ResumeTiming();
        }
        // Exactly one physics step of 0.02 s, with the frame work around it.
        engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
        ++step;
    }
    state.counters["bodies"] = engine::PhysicsWorld::Get().BodyCount();
    engine::World::Get().Reset();
}

}  // namespace

BENCHMARK(BM_TruckWithRiderStep)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

BENCHMARK_MAIN();
