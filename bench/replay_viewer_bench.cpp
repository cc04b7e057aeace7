// The replay viewer watching a whole crash, headless with the software renderer: a
// full-power run on a busy level is recorded (as a player's run records itself), then
// the viewer scene rebuilds it and plays it from the start at normal speed. Every frame
// of 1/60 s of the playback is timed on the main thread's CPU clock and on the wall
// clock; the counters are the median, the 99th percentile and the worst frame (the
// crash peak, where the most pieces move and the events fire) in milliseconds.
//
// Goal: the worst viewer frame under 8 ms at 1280 x 720, as the run's own frames.
// FLING_BENCH_LEVEL and FLING_BENCH_VEHICLE choose the content.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/host/host.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "game/game_types.h"
#include "gameplay/run/game.h"
#include "replay/replay_manager.h"
#include "replay/viewer/replay_scene.h"

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

/// Plays a run at full power to its end, so App holds its recording.
bool Record(engine::Host& host, const std::string& level, const std::string& vehicle) {
    BaseGameData<PlayerData>::Clear();
    App::CurrentLevelName = level;
    Game::_vehicleName = App::Vehicles().Contains(vehicle) ? vehicle : std::string();
    Game::LaunchWhenReady = 1.0f;
    engine::SceneManager::LoadSceneNow("Game");
    for (int frame = 0; frame < 90 * 60; ++frame) {
        host.StepFrame(1.0 / 60.0);
        if (Game* game = Game::Instanse(); game && game->IsCompleted() && App::Replay) return true;
    }
    return false;
}

void BM_ViewerFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleSink(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fling-viewer-bench";
    std::filesystem::create_directories(data);
    engine::HostOptions options;
    options.headless = true;
    options.width = int(state.range(0));
    options.height = int(state.range(1));
    options.dataDir = data.string();
    options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
    std::vector<double> cpu, wall;
    double length = 0;
    {
        engine::Host host(options);
        RegisterGameTypes();
        App::Init();
        const std::string level = Env("FLING_BENCH_LEVEL", "Meteor Shower");
        if (!Record(host, level, Env("FLING_BENCH_VEHICLE", "Jeep"))) {
            state.SkipWithError("the run did not end");
            return;
        }
        const auto replay = App::Replay;
        const auto record = App::ReplayData;
        for (auto _ : state) {
            App::Replay = replay;
            App::ReplayData = record;
            App::ReplayPlayOnOpen = true;
            engine::SceneManager::LoadSceneNow("Replay");
            for (int i = 0; i < 3; ++i) host.StepFrame(1.0 / 60.0);
            ReplayScene* viewer = ReplayScene::Instanse();
            if (!viewer || !viewer->IsPlaying()) {
                state.SkipWithError("the viewer does not play");
                break;
            }
            length = viewer->_replayManager->ReplayLength();
            while (viewer->IsPlaying() && cpu.size() < 200 * 60) {
                const double c = ThreadCpuMs();
                const auto w = std::chrono::steady_clock::now();
                host.StepFrame(1.0 / 60.0);
                cpu.push_back(ThreadCpuMs() - c);
                wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w).count());
                viewer = ReplayScene::Instanse();
                if (!viewer) break;
            }
        }
    }
    state.counters["replay s"] = length;
    state.counters["frames"] = double(cpu.size());
    state.counters["median"] = Percentile(cpu, 0.5);
    state.counters["p99"] = Percentile(cpu, 0.99);
    state.counters["worst"] = Percentile(cpu, 1.0);
    state.counters["wall p99"] = Percentile(wall, 0.99);
    state.counters["wall worst"] = Percentile(wall, 1.0);
    std::filesystem::remove_all(data);
    engine::Log::SetConsoleSink(true);
}

}  // namespace

BENCHMARK(BM_ViewerFrames)->ArgNames({"w", "h"})->Args({1280, 720})->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
