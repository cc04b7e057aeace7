// One whole frame of the run scene, headless with the software renderer at 1280 x 720:
// the doll (on a vehicle when the catalogue's vehicle is built), the level with its
// props, the follow camera, the replay recording and the whole run interface. Each
// iteration is one frame of 1/60 s of a real run: launched at power 0.8, flown, come to
// rest, counted down, with the end screen; every 600 frames the scene is loaded and
// launched again (outside the timing), so the frames measured cover a whole run.
//
// Goal: under 4 ms a frame (median of the repetitions).
// FLING_BENCH_LEVEL, FLING_BENCH_VEHICLE and FLING_BENCH_PROP choose the content
// ("None" on foot).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/game_types.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"
#include "gameplay/run/game.h"

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void LoadAndLaunch(engine::Host& host, const std::string& level, const std::string& vehicle) {
    App::CurrentLevelName = level;
    Game::_vehicleName = vehicle == "None" || !App::Vehicles().Contains(vehicle) ? std::string() : vehicle;
    Game::LaunchWhenReady = 0.8f;
    // A prop on every place the level has (the list is fitted to the level on load).
    Game::_propNames.assign(8, Env("FLING_BENCH_PROP", "Brick Wall"));
    Game::_propNamesSet = true;
    engine::SceneManager::LoadSceneNow("Game");
    for (int i = 0; i < 5; ++i) host.StepFrame(1.0 / 60.0);
}

void BM_RunSceneFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleSink(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fling-run-bench";
    std::filesystem::create_directories(data);

    engine::HostOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    options.dataDir = data.string();
    options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
    {
        engine::Host host(options);
        RegisterGameTypes();
        App::Init();
        const std::string level = Env("FLING_BENCH_LEVEL", "Simple Stairs");
        const std::string vehicle = Env("FLING_BENCH_VEHICLE", "Shop Cart");
        LoadAndLaunch(host, level, vehicle);
        int frame = 0;
        for (auto _ : state) {
            host.StepFrame(1.0 / 60.0);
            if (++frame % 600 == 0) {
                state.PauseTiming();
                LoadAndLaunch(host, level, vehicle);
                state.ResumeTiming();
            }
        }
        Game* game = Game::Instanse();
        state.counters["vehicle"] = game && game->GetVehicle() ? 1 : 0;
        state.counters["props"] = static_cast<double>(std::count_if(Game::PropNames().begin(), Game::PropNames().end(),
                                                                    [](const std::string& n) { return !n.empty(); }));
    }
    std::filesystem::remove_all(data);
    engine::Log::SetConsoleSink(true);
}

}  // namespace

BENCHMARK(BM_RunSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(1800)->Repetitions(5);

BENCHMARK_MAIN();
