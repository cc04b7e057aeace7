// Encoding and decoding of a replay-sized stream: 300 curves of 900 keys each and
// 1,000 events, as a minute-long run records them.
//
// BM_NrbfAgainstMono: the same stream read and written by Mono's BinaryFormatter
// (tests/nrbf_reference, built with mcs), timed in the same run; the counters are how
// many times faster ours is. Goal: at least 250x Mono's reading, 250x its writing.
// Without Mono that benchmark is skipped with the reason.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/nrbf/serializer.h"

namespace {

using engine::nrbf::AsList;

// The reference program's own library, so Mono finds the classes of the stream.
constexpr std::string_view Library = "NrbfReference, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Key {
    float Time = 0;
    float Value = 0;
    // The class and member names go into the stream, so they must match those of the reference
    // program for Mono to read it.
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayKey";
    static constexpr bool NrbfValueType = true;
    // Both parameters are deduced, so this one list serves a const record being written and a
    // mutable one being read, which keeps the two directions in step.
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("Value", self.Value);
    }
};

struct Curve {
    std::string GameObjectPath;
    // Holds a class name together with its library, as MakeReplay fills it.
    engine::nrbf::TypeReference Type;
    std::string PropertyName;
    std::vector<Key> Keys;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayCurve";
    static void NrbfMap(auto& self, auto& m) {
        m("GameObjectPath", self.GameObjectPath);
        m("Type", self.Type);
        m("PropertyName", self.PropertyName);
        m("Keys", self.Keys, AsList);
    }
};

struct Event {
    float Time = 0;
    std::string GameObjectPath;
    std::string MethodName;
    // The empty alternative stands for an event without a parameter, as MakeReplay leaves its
    // "PlaySound" events.
    std::variant<std::monostate, float, std::string> MethodParameter;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayEvent";
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("GameObjectPath", self.GameObjectPath);
        m("MethodName", self.MethodName);
        m("MethodParameter", self.MethodParameter);
    }
};

// A replay of a built-in level has no custom level.
struct NoLevel {
    static constexpr std::string_view NrbfName = "CustomLevel";
    static void NrbfMap(auto&, auto&) {}
};

struct Replay {
    std::vector<std::shared_ptr<Curve>> Curves;
    std::vector<std::shared_ptr<Event>> Events;
    // Stays null in MakeReplay, yet it is still mapped, so the member is part of the stream's
    // Replay class.
    std::shared_ptr<NoLevel> CustomLevel;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.Replay";
    static void NrbfMap(auto& self, auto& m) {
        m("Curves", self.Curves, AsList);
        m("Events", self.Events, AsList);
        m("CustomLevel", self.CustomLevel);
    }
};

// 50 recorded objects with 6 properties each; keys at 15 per second for a minute.
Replay MakeReplay() {
    static const char* properties[] = {"localPosition.x", "localPosition.y", "localEulerAngles.z",
                                       "localScale.x",    "m_Color.a",       "_score"};
    Replay replay;
    for (int i = 0; i < 300; ++i) {
        auto curve = std::make_shared<Curve>();
        // Six curves in a row share one object, so 300 curves give part0 to part49. Curve 13 is
        // part 13 / 6 = 2 with property 13 % 6 = 1, "localPosition.y".
        curve->GameObjectPath = "Doll/part" + std::to_string(i / 6);
        // Only the sixth property, "_score", belongs to the vehicle class; the other five are
        // recorded on the transform class.
        curve->Type = {i % 6 == 5 ? "ReplayKinds.Vehicle" : "ReplayKinds.Transform", std::string(Library)};
        curve->PropertyName = properties[i % 6];
        curve->Keys.reserve(900);
        for (int k = 0; k < 900; ++k) {
            // The last key is at 899 / 15 = 59.93 s. The curve number shifts the values, so curves
            // differ: curve 2 holds 0.02 + 1.5 = 1.52 at key 3.
            curve->Keys.push_back(Key{float(k) / 15.0f, float(i) * 0.01f + float(k) * 0.5f});
        }
        replay.Curves.push_back(curve);
    }
    for (int e = 0; e < 1000; ++e) {
        auto event = std::make_shared<Event>();
        // Events are spread over the same minute as the keys, the last one at 999 * 0.06 = 59.94
        // s.
        event->Time = float(e) * 0.06f;
        event->GameObjectPath = "Doll/part" + std::to_string(e % 50);
        event->MethodName = e % 3 == 0 ? "PlaySound" : e % 3 == 1 ? "SlowMo" : "Burst";
        // The three kinds of event cover the three alternatives of the parameter: none for
        // "PlaySound", a float for "SlowMo" and a string for "Burst".
        if (e % 3 == 1) {
            event->MethodParameter = 0.2f;
        } else if (e % 3 == 2) {
            event->MethodParameter = std::string("Sparks");
        }
        replay.Events.push_back(event);
    }
    return replay;
}

void BM_NrbfEncodeReplay(benchmark::State& state) {
    Replay replay = MakeReplay();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = engine::nrbf::Write(replay, Library);
        // The replay does not change between passes, so the size of the last stream stands for
        // each of them in the throughput below.
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["stream_bytes"] = double(size);
}
BENCHMARK(BM_NrbfEncodeReplay)->Unit(benchmark::kMillisecond);

void BM_NrbfDecodeReplay(benchmark::State& state) {
    // Encoded once outside the loop, so that only reading is timed.
    std::vector<uint8_t> bytes = engine::nrbf::Write(MakeReplay(), Library);
    for (auto _ : state) {
        // The decoded replay is destroyed at the end of each pass, so the time includes freeing
        // its curves and events as well as building them.
        Replay replay = engine::nrbf::Read<Replay>(bytes);
        benchmark::DoNotOptimize(replay.Curves.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_NrbfDecodeReplay)->Unit(benchmark::kMillisecond);

// Parsing alone, without building the records.
void BM_NrbfParseReplay(benchmark::State& state) {
    // Uses the same stream as the decoding benchmark, so the difference between the two times is
    // roughly the cost of building the records.
    std::vector<uint8_t> bytes = engine::nrbf::Write(MakeReplay(), Library);
    for (auto _ : state) {
        engine::nrbf::Document doc = engine::nrbf::Document::Parse(bytes);
        benchmark::DoNotOptimize(doc.ObjectCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_NrbfParseReplay)->Unit(benchmark::kMillisecond);

// Median milliseconds of `rounds` calls of `work`, after two calls that warm the heap
// up (as the reference program warms its code up).
template <class F>
double MedianMs(int rounds, F work) {
    // These two calls are not timed.
    work();
    work();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Needs at least one round, as an empty list has no middle. Seven rounds give index 3, the
    // true median; an even count gives the upper of the two middle times.
    return times[times.size() / 2];
}

void BM_NrbfAgainstMono(benchmark::State& state) {
    namespace fs = std::filesystem;
    constexpr int Rounds = 7;
    // The process id keeps two runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("nrbf_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string source = std::string(FLING_SOURCE_DIR) + "/tests/nrbf_reference/NrbfReference.cs";
    // The compiler is started only if both mcs and mono are found. A non-zero status from either
    // command skips the benchmark, and the folder is removed here because this path returns before
    // the clean-up at the end.
    if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0 ||
        std::system(("mcs -nologo -out:" + (dir / "NrbfReference.exe").string() + " " + source + " > " +
                     (dir / "mcs.log").string() + " 2>&1")
                        .c_str()) != 0) {
        fs::remove_all(dir);
        state.SkipWithError("Mono (mono-mcs, mono-runtime) is not installed or cannot build the reference");
        return;
    }
    const Replay replay = MakeReplay();
    const std::vector<uint8_t> bytes = engine::nrbf::Write(replay, Library);
    // The temporary stream is closed at the end of this statement, so the file is flushed before
    // Mono opens it.
    std::ofstream(dir / "replay.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
    double monoRead = 0, monoWrite = 0, ourRead = 0, ourWrite = 0;
    for (auto _ : state) {
        // The reference program gets the same number of rounds as MedianMs below, and its output,
        // errors included, goes to the log that is parsed next.
        const std::string command = "mono " + (dir / "NrbfReference.exe").string() + " time " +
                                    (dir / "replay.bin").string() + " " + std::to_string(Rounds) + " > " +
                                    (dir / "mono.log").string() + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("Mono could not read the stream (see mono.log)");
            // Leaves the loop rather than the function, so the folder is still removed below.
            break;
        }
        std::ifstream log(dir / "mono.log");
        std::string readLabel, writeLabel;
        // Expects a label, the read time, a label and the write time, separated by white space;
        // the labels themselves are dropped.
        log >> readLabel >> monoRead >> writeLabel >> monoWrite;
        ourRead = MedianMs(Rounds, [&] {
            Replay back = engine::nrbf::Read<Replay>(bytes);
            benchmark::DoNotOptimize(back.Curves.data());
        });
        ourWrite = MedianMs(Rounds, [&] {
            std::vector<uint8_t> out = engine::nrbf::Write(replay, Library);
            benchmark::DoNotOptimize(out.data());
        });
    }
    state.counters["mono read ms"] = monoRead;
    state.counters["mono write ms"] = monoWrite;
    state.counters["read ms"] = ourRead;
    state.counters["write ms"] = ourWrite;
    // A ratio above 1 means ours is faster: 50 ms against 0.2 ms gives 250. If Mono failed, our
    // times are still 0 and the ratio is reported as 0 instead of dividing by zero.
    state.counters["read x mono"] = ourRead > 0 ? monoRead / ourRead : 0;
    state.counters["write x mono"] = ourWrite > 0 ? monoWrite / ourWrite : 0;
    state.counters["stream_bytes"] = double(bytes.size());
    fs::remove_all(dir);
}
// One iteration is enough because the medians are taken inside it. Its own time includes starting
// Mono and the warm-up calls, so the counters are the figures to read.
BENCHMARK(BM_NrbfAgainstMono)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
