// Levels: building the largest level with a prop on every placeholder (template copy to
// the end of its first frame), and one physics step of the busiest level in the middle of
// a run, with the doll launched, the spawners' objects falling and every hazard live.
// Loading a level as the run scene does from a cold cache: the template file read and
// parsed, the props' files too, then the build; and reading every level file, as the
// shop's catalogue scan at start-up does.
//
// Goals: building under 5 ms; a physics step under 0.5 ms (median of the repetitions);
// a cold level load well inside the loading overlay's 0.5 s, under 100 ms.
// FLING_ASSETS points the level loads at another resource folder (older templates).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/game.h"
#include "replay/replay_manager.h"

namespace {

const char* const Levels[] = {"Simple Stairs", "Slide Down", "Straight Line", "Rabbit's Hole", "Big Stairs",
                              "Big Slide Down", "Fun Fans", "Let's Dance", "Monster's Jaws", "Pinball",
                              "Meteor Shower", "Pendulums vs Fans", "Arrows Shower", "Saws", "Choose your Path",
                              "3 Holes", "ZigZag", "Stairs and Holes"};
const char* const Props[] = {"TNT Wall", "Brick Wall", "Arrow Turrel", "Cinder Brick Wall", "Rocket Turrel",
                             "Saw", "Steam", "Big Ramp"};

/// The engine and the game's types, with a throw-away data folder.
struct Engine {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "fling-level-bench";
    Engine() {
        engine::Log::SetConsoleSink(false);
        std::filesystem::create_directories(data);
        engine::Files::SetDataFolder(data);
        const char* assets = std::getenv("FLING_ASSETS");
        engine::Assets::SetRoot(assets && *assets ? assets : std::string(FLING_SOURCE_DIR) + "/assets");
        RegisterGameTypes();
        Reset();
    }
    ~Engine() {
        Reset();
        engine::Files::SetDataFolder({});
        std::filesystem::remove_all(data);
        engine::Log::SetConsoleSink(true);
    }
    static void Reset() {
        engine::World::Get().Reset();
        engine::RoutineScheduler::Get().Reset();
        engine::SceneManager::Reset();
        engine::Tweens::Reset();
        engine::PhysicsWorld::Get().Reset();
        engine::Time::Driver::Reset();
    }
};

/// A run controller whose own set-up is switched off: hazards act as in a run.
Game* InertRun() {
    auto* go = engine::GameObject::Create("Game");
    auto* recorder = go->AddComponent<ReplayManager>();
    auto* game = go->AddComponent<Game>();
    game->SetEnabled(false);
    game->_replayManager = recorder;
    return game;
}

size_t CountObjects(const engine::GameObject& o) {
    size_t n = 1;
    for (auto& child : o.Children()) n += CountObjects(*child);
    return n;
}

/// The level whose copy has the most objects.
std::string LargestLevel() {
    std::string best;
    size_t most = 0;
    for (const char* name : Levels) {
        engine::GameObject* copy = engine::Instantiate(*engine::Assets::LoadTemplate(std::string("Levels/") + name));
        if (size_t n = CountObjects(*copy); n > most) {
            most = n;
            best = name;
        }
        Engine::Reset();
    }
    return best;
}

/// The level copied, a prop on every placeholder, and its first frame.
Level* Build(const engine::Template& level, const std::vector<std::shared_ptr<const engine::Template>>& props) {
    engine::GameObject* root = engine::Instantiate(level);
    auto* built = root->GetComponent<Level>();
    built->SetPropPlaceholdersVisibility(false);
    for (size_t i = 0; i < built->PropPlaceholders.size(); ++i) {
        glm::vec3 at = built->PropPlaceholders[i]->GetTransform().Position();
        props[i % props.size()]->Instantiate(nullptr, [&](engine::GameObject& prop) {
            prop.SetName("prop" + std::to_string(i));
            prop.GetTransform().SetPosition(at);
        });
    }
    engine::Loop::RunFrame(1.0 / 60.0);
    return built;
}

void BM_BuildLargestLevelWithProps(benchmark::State& state) {
    Engine engine;
    const std::string name = LargestLevel();
    auto level = engine::Assets::LoadTemplate("Levels/" + name);
    std::vector<std::shared_ptr<const engine::Template>> props;
    for (const char* prop : Props) props.push_back(engine::Assets::LoadTemplate(std::string("Props/") + prop));
    size_t objects = 0;
    for (auto _ : state) {
        Level* built = Build(*level, props);
        state.PauseTiming();
        objects = 0;
        for (engine::GameObject* root : engine::World::Get().Roots()) objects += CountObjects(*root);
        benchmark::DoNotOptimize(built);
        Engine::Reset();
        state.ResumeTiming();
    }
    state.SetLabel(name);
    state.counters["objects"] = static_cast<double>(objects);
}

/// The props' templates, read from their files.
std::vector<std::shared_ptr<const engine::Template>> LoadProps() {
    std::vector<std::shared_ptr<const engine::Template>> props;
    for (const char* prop : Props) props.push_back(engine::Assets::LoadTemplate(std::string("Props/") + prop));
    return props;
}

void BM_LoadLargestLevelFromFile(benchmark::State& state) {
    Engine engine;
    const std::string name = LargestLevel();
    size_t bytes = engine::Assets::ReadText("Levels/" + name + ".template.json").value_or("").size();
    for (auto _ : state) {
        engine::Assets::ClearCache();
        auto props = LoadProps();
        Level* built = Build(*engine::Assets::LoadTemplate("Levels/" + name), props);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
    state.SetLabel(name);
    state.counters["KB"] = double(bytes) / 1024.0;
}

void BM_ReadEveryLevelFile(benchmark::State& state) {
    Engine engine;
    size_t bytes = 0;
    for (auto _ : state) {
        engine::Assets::ClearCache();
        auto all = engine::Assets::LoadAllTemplates("Levels/");
        benchmark::DoNotOptimize(all);
        state.PauseTiming();
        bytes = 0;
        for (const auto& [name, level] : all) bytes += engine::Assets::ReadText("Levels/" + name + ".template.json").value_or("").size();
        state.ResumeTiming();
    }
    state.counters["KB"] = double(bytes) / 1024.0;
}

void BM_PhysicsStepBusiestLevelMidRun(benchmark::State& state) {
    Engine engine;
    const std::string name = "Meteor Shower";  // two spawners drop 24 bodies on top of the doll and hazards
    InertRun();
    std::vector<std::shared_ptr<const engine::Template>> props;
    for (const char* prop : Props) props.push_back(engine::Assets::LoadTemplate(std::string("Props/") + prop));
    Level* level = Build(*engine::Assets::LoadTemplate("Levels/" + name), props);
    engine::GameObject* dollObject = engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/Simple"));
    auto* doll = dollObject->GetComponent<Doll>();
    DollPose::Load("Poses/NoVehicle/1 Standing").Set(*doll);
    engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    doll->StartSimulate(1.0f);
    level->Spawn();
    Game::Instanse()->StartFlingout.Invoke();
    // 2 s into the run: the doll tumbling down the hill, about half the rocks down.
    for (int i = 0; i < 100; ++i) engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    for (auto _ : state) engine::Loop::RunFrame(engine::Time::FixedDeltaTime);
    state.SetLabel(name);
    state.counters["bodies"] = engine::PhysicsWorld::Get().BodyCount();
    state.counters["contacts"] = engine::PhysicsWorld::Get().ContactCount();
}

}  // namespace

BENCHMARK(BM_BuildLargestLevelWithProps)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5);
BENCHMARK(BM_LoadLargestLevelFromFile)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(BM_ReadEveryLevelFile)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_PhysicsStepBusiestLevelMidRun)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

BENCHMARK_MAIN();
