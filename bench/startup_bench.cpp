// Start-up and the menu, headless with the software renderer at 1920 x 1080.
//
// BM_StartupToMenu: from an empty process state and a fresh data folder to the menu's
// first interactive frame: the host, type registration, App::Init (catalogues, player
// file, goal ladder, sign-in request), the menu scene built and stepped until its main
// screen takes taps. The logo's fixed waits (0.5 s + 2 s) are left out: the menu is
// loaded directly. Goal: under 1 s.
//
// BM_MenuBackgroundRun: one frame of 1/60 s of the menu's background run held at time
// scale 10 (8 physics steps a frame); the counter "physics_ms" is the time spent in
// the physics world's steps of that frame. Goal: under 2 ms of physics a frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "game/game_types.h"
#include "app/gpgs.h"
#include "app/loading.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/core/loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/host.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "ui/screens/screen_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::HostOptions Options(const std::filesystem::path& data) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleSink(false);
    engine::HostOptions options;
    options.headless = true;
    options.width = 1920;
    options.height = 1080;
    options.dataDir = data.string();
    options.assetsDir = std::string(FLING_SOURCE_DIR) + "/assets";
    return options;
}

// What a new process starts with.
void ForgetProcessState(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Files::SetDataFolder(data);
    engine::Preferences::Reset();
    Loading::Reset();
    App::Reset();
    BaseGameData<PlayerData>::Reset();
    PlayerData::ResetPlayClock();
    Sl::Reset();
    MainMenu::ResetFirstTime();
}

bool MenuTakesTaps() {
    MainScreen* main = ScreenManager::IsCurrent<MainScreen>() ? ScreenManager::Get<MainScreen>() : nullptr;
    return main && main->Owner().ActiveInHierarchy();
}

void BM_StartupToMenu(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "fling-startup-bench";
    for (auto _ : state) {
        state.PauseTiming();
        ForgetProcessState(data);
        state.ResumeTiming();
        {
            engine::Host host(Options(data));
            RegisterGameTypes();
            App::Init();
            engine::SceneManager::LoadSceneNow("Menu");
            int frames = 0;
            while (!MenuTakesTaps() && frames < 600) {
                host.StepFrame(1.0 / 60.0);
                ++frames;
            }
            if (!MenuTakesTaps()) state.SkipWithError("the menu never showed its main screen");
            state.PauseTiming();
            engine::Tweens::KillAll();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuBackgroundRun(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "fling-menu-bench";
    ForgetProcessState(data);
    engine::Host host(Options(data));
    RegisterGameTypes();
    App::Init();
    engine::SceneManager::LoadSceneNow("Menu");
    double physics = 0.0;
    Clock::time_point stepStart;
    const int before = engine::Loop::AddHook(engine::LoopPhase::PhysicsStep, [&] { stepStart = Clock::now(); }, -100000);
    const int after = engine::Loop::AddHook(engine::LoopPhase::PhysicsStep, [&] {
        physics += std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
    }, 100000);
    int frames = 0;
    for (auto _ : state) {
        // Held at the background run's speed: the first hit would otherwise slow it.
        engine::Tweens::Kill(MainMenu::Instance());
        engine::Time::SetTimeScale(MainMenu::BACKGROUND_TIME_SCALE);
        host.StepFrame(1.0 / 60.0);
        ++frames;
    }
    engine::Loop::RemoveHook(before);
    engine::Loop::RemoveHook(after);
    state.counters["physics_ms"] = frames ? physics / frames : 0.0;
}
BENCHMARK(BM_MenuBackgroundRun)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
