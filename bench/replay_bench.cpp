// Saving and loading a 60-second replay of a full-power crash with the game's own
// files: every curve such a run records (the doll's 14 parts, a truck's parts and
// wheels, the level's moving pieces, the props, 30 spawned rocks, the camera and the
// score), 15 samples a second, and 1,500 events. Goal: under 20 ms each way (the save
// as the frame waits for it; BM_SaveReplayToDisk adds the writer thread's syncs).
//
// Beside Mono's BinaryFormatter on the same replay (goal: at least 50 times faster
// both ways): FLING_BENCH_REPLAY_OUT=replay.rpl writes the stream, then
//   mcs -out:/tmp/ReplayReference.exe tests/nrbf_reference/ReplayReference.cs
//   mono /tmp/ReplayReference.exe time replay.rpl 20

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "foundation/game_data/save_worker.h"
#include "replay/replay.h"
#include "replay/replay_check.h"
#include "replay/replay_manager.h"

namespace {

constexpr int Seconds = 60;
constexpr int Rate = 15;

/// An object's side-view curves as ReplayElement2D records them (scale switched off
/// where `scale` is false).
void AddObject(Replay& replay, const std::string& path, bool scale, int seed) {
    static const char* names[] = {"localPosition.x", "localPosition.y", "localPosition.z", "localRotation.z",
                                  "localRotation.w", "localScale.x", "localScale.y"};
    const int count = scale ? 7 : 5;
    for (int c = 0; c < count; ++c) {
        float value = 0;
        auto curve = std::make_shared<ReplayCurve>(path, ReplayComponentKind::Transform, names[c], [&value] { return value; });
        for (int k = 0; k <= Seconds * Rate; ++k) {
            const float t = static_cast<float>(k) / Rate;
            value = std::sin(t * 0.7f + static_cast<float>(seed * 7 + c)) * (2.0f + static_cast<float>(c));
            curve->AddKey(t);
        }
        replay.Curves().push_back(std::move(curve));
    }
}

Replay Crash() {
    Replay replay(nullptr);
    const char* parts[] = {"head", "neck", "spine1", "spine2", "pelvis", "armL", "forearmL", "armR", "forearmR",
                           "thighL", "shinL", "thighR", "shinR", "footR"};
    int seed = 0;
    for (const char* part : parts) AddObject(replay, std::string("Doll/") + part, false, ++seed);
    for (int i = 0; i < 13; ++i) AddObject(replay, "Truck(Clone)/part " + std::to_string(i), true, ++seed);
    for (int i = 0; i < 10; ++i) AddObject(replay, "Saws(Clone)/piece " + std::to_string(i), true, ++seed);
    for (int i = 0; i < 15; ++i) AddObject(replay, "prop" + std::to_string(i / 5) + "/brick " + std::to_string(i), true, ++seed);
    for (int i = 0; i < 30; ++i) AddObject(replay, "Saws(Clone)/spawner/spawned" + std::to_string(i), true, ++seed);
    for (const char* extra : {"Camera", "Score"}) AddObject(replay, extra, false, ++seed);
    for (int i = 0; i < 1500; ++i) {
        const float t = static_cast<float>(i) * Seconds / 1500;
        ReplayEventParameter parameter;
        if (i % 3 == 1) parameter = 0.8f + static_cast<float>(i % 5) * 0.1f;
        if (i % 3 == 2) parameter = std::string("12.5_1.25;-0.5;0_3.75;2;0");
        replay.Events().push_back(std::make_shared<ReplayEvent>(t, std::string("Doll/") + parts[i % 14],
                                                                i % 3 == 2 ? "ShowDamage" : "Play", parameter));
    }
    return replay;
}

const Replay& TheCrash() {
    static const Replay replay = [] {
        Replay made = Crash();
        if (const char* out = std::getenv("FLING_BENCH_REPLAY_OUT")) {
            const auto bytes = engine::nrbf::Write(made, GameLibrary);
            std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        }
        return made;
    }();
    return replay;
}

/// A data folder of its own for the files.
struct BenchFolder {
    BenchFolder() : path(std::filesystem::temp_directory_path() / "fling-replay-bench") {
        std::filesystem::create_directories(path);
        engine::Files::SetDataFolder(path);
        engine::Log::SetConsoleSink(false);
    }
    ~BenchFolder() {
        engine::Files::SetDataFolder({});
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void SetCounters(benchmark::State& state, const Replay& replay, std::size_t bytes) {
    std::size_t keys = 0;
    for (const auto& curve : replay.Curves()) keys += curve->Keys().size();
    state.counters["curves"] = static_cast<double>(replay.Curves().size());
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

/// The save of the viewer's dialog: both streams encoded and handed to the writer
/// thread. `toDisk` times it until both files are on disk (the writer thread's two
/// atomic replaces with their syncs: what a kill right after must find); else the
/// writes of one round finish outside the timing, as the frame sees the save.
void SaveRounds(benchmark::State& state, bool toDisk) {
    const Replay& replay = TheCrash();
    BenchFolder folder;
    const FlingoutData record("Simple", "Saws", 0, std::string("Truck"), {"Brick Wall", "", "Brick Wall"}, 250000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplayManager::SaveReplay("Crash", replay, &record));
        if (!toDisk) state.PauseTiming();
        SaveWorker::WaitIdle();
        if (!toDisk) state.ResumeTiming();
    }
    SetCounters(state, replay, engine::Files::ReadAll("Crash.rpl").size());
}
void BM_SaveReplay(benchmark::State& state) { SaveRounds(state, false); }
void BM_SaveReplayToDisk(benchmark::State& state) { SaveRounds(state, true); }
/// The list's open: the file read, decoded and checked.
void BM_LoadReplay(benchmark::State& state) {
    const Replay& replay = TheCrash();
    BenchFolder folder;
    ReplayManager::SaveReplay("Crash", replay, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(ReplayManager::LoadReplay("Crash"));
    SetCounters(state, replay, engine::Files::ReadAll("Crash.rpl").size());
}

/// The encoding alone, beside Mono's serialize.
void BM_WriteReplayStream(benchmark::State& state) {
    const Replay& replay = TheCrash();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = engine::nrbf::Write(replay, GameLibrary).size();
    SetCounters(state, replay, bytes);
}

/// The decoding and the check alone, beside Mono's deserialize.
void BM_ReadReplayStream(benchmark::State& state) {
    const Replay& replay = TheCrash();
    const auto bytes = engine::nrbf::Write(replay, GameLibrary);
    for (auto _ : state) {
        Replay read = engine::nrbf::Read<Replay>(bytes);
        benchmark::DoNotOptimize(CheckReplay(read));
    }
    SetCounters(state, replay, bytes.size());
}

/// The parse alone, to tell the stream parser from the building of the replay.
void BM_ParseReplayStream(benchmark::State& state) {
    const auto bytes = engine::nrbf::Write(TheCrash(), GameLibrary);
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Document::Parse(bytes).ObjectCount());
    SetCounters(state, TheCrash(), bytes.size());
}

BENCHMARK(BM_ParseReplayStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReplayToDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReplayStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReplayStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
