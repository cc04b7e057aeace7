// Whole runs as a player plays them, headless with the software renderer: on each of
// the busiest levels the doll rides a vehicle launched at full power, crashes, comes
// to rest, is counted down and gets the end screen (a new record each time, so the
// results save, the fireworks and their sound all happen). Every frame of 1/60 s from
// the launch to three seconds of end screen is timed on the main thread's CPU clock
// and on the wall clock; the counters are the median, the 99th percentile and the
// worst frame over all the runs of a repetition, in milliseconds.
//
// Goal: no frame over 8 ms of CPU at 2340 x 1080 (and the median under 4 ms).
// FLING_BENCH_LEVELS ("A,B,C") and FLING_BENCH_VEHICLE choose the content, FLING_ASSETS
// another resource folder; the worst frame of each run is printed on stderr with its level.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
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

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::vector<std::string> Levels() {
    std::vector<std::string> levels;
    std::stringstream list(Env("FLING_BENCH_LEVELS", "Meteor Shower,Arrows Shower,Pinball,Pendulums vs Fans,Saws,"
                                                     "Monster's Jaws,Fun Fans,Stairs and Holes"));
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) levels.push_back(name);
    return levels;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Frames {
    std::vector<double> cpu, wall;
};

// One run on `level`, from the launch to three seconds of the end screen.
void PlayRun(engine::Host& host, const std::string& level, const std::string& vehicle, Frames& frames) {
    // A fresh record: the run sets a new best score and the end screen does all it can.
    BaseGameData<PlayerData>::Clear();
    App::CurrentLevelName = level;
    Game::_vehicleName = App::Vehicles().Contains(vehicle) ? vehicle : std::string();
    Game::LaunchWhenReady = 1.0f;
    engine::SceneManager::LoadSceneNow("Game");
    // The set-up frames behind the loading overlay are not part of the run.
    for (int i = 0; i < 3; ++i) host.StepFrame(1.0 / 60.0);
    using Clock = std::chrono::steady_clock;
    double worstCpu = 0, worstWall = 0;
    int endFrames = -1, worstWallFrame = 0, endFrame = -1;
    for (int frame = 0; frame < 90 * 60 && endFrames != 0; ++frame) {
        const double cpu = ThreadCpuMs();
        const auto wall = Clock::now();
        host.StepFrame(1.0 / 60.0);
        frames.cpu.push_back(ThreadCpuMs() - cpu);
        frames.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall).count());
        worstCpu = std::max(worstCpu, frames.cpu.back());
        if (frames.wall.back() > worstWall) worstWall = frames.wall.back(), worstWallFrame = frame;
        Game* game = Game::Instanse();
        if (endFrames < 0 && game && game->IsCompleted()) endFrames = 180, endFrame = frame;
        if (endFrames > 0) --endFrames;
    }
    std::fprintf(stderr, "  %-20s worst frame %.2f ms CPU, %.2f ms wall (frame %d, the end at %d)%s\n",
                 level.c_str(), worstCpu, worstWall, worstWallFrame, endFrame,
                 endFrames == 0 ? "" : " (the run did not end in 90 s)");
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void BM_WholeRuns(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleSink(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fling-run-bench";
    std::filesystem::create_directories(data);

    engine::HostOptions options;
    options.headless = true;
    options.width = int(state.range(0));
    options.height = int(state.range(1));
    options.dataDir = data.string();
    options.assetsDir = Env("FLING_ASSETS", FLING_SOURCE_DIR "/assets");
    Frames frames;
    {
        engine::Host host(options);
        RegisterGameTypes();
        App::Init();
        const std::string vehicle = Env("FLING_BENCH_VEHICLE", "Jeep");
        std::fprintf(stderr, "%dx%d:\n", options.width, options.height);
        for (auto _ : state)
            for (const std::string& level : Levels()) PlayRun(host, level, vehicle, frames);
    }
    state.counters["frames"] = double(frames.cpu.size());
    state.counters["median"] = Percentile(frames.cpu, 0.5);
    state.counters["p99"] = Percentile(frames.cpu, 0.99);
    state.counters["worst"] = Percentile(frames.cpu, 1.0);
    state.counters["wall p99"] = Percentile(frames.wall, 0.99);
    state.counters["wall worst"] = Percentile(frames.wall, 1.0);
    std::filesystem::remove_all(data);
    engine::Log::SetConsoleSink(true);
}

}  // namespace

BENCHMARK(BM_WholeRuns)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({2340, 1080})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
