// Encoding and decoding of a replay-sized stream: 300 curves of 900 keys each and
// 1,000 events, as a minute-long run records them. Goal: 200 MB/s each way.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/nrbf/serializer.h"

namespace {

using engine::nrbf::AsList;

// Times the NRBF serializer on a generated replay. Four record types describe themselves to it
// through a name and a NrbfMap function that pairs each stored name with a field. MakeReplay fills
// them with the same data on every call, so the encode, decode and parse benchmarks all work on
// equal content. Encoding writes the records in its loop, while the other two write the stream
// once beforehand and only read it when timed.
constexpr std::string_view Library = "Bench, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Keys make up the bulk of the stream: 270,000 of them carry 2,160,000 bytes of floats. They are
// marked as a value type and held directly in their vector, whereas curves and events are held by
// shared pointer.
struct Key {
    float Time = 0;
    float Value = 0;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayKey";
    static constexpr bool NrbfValueType = true;
    // Taking self as auto& lets one mapping accept a const record as well as one being filled, so
    // the names cannot drift apart between writing and reading.
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("Value", self.Value);
    }
};

struct Curve {
    std::string GameObjectPath;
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
    // The empty alternative stands for an event without a parameter. MakeReplay produces all three
    // alternatives, so each is exercised.
    std::variant<std::monostate, float, std::string> MethodParameter;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayEvent";
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("GameObjectPath", self.GameObjectPath);
        m("MethodName", self.MethodName);
        m("MethodParameter", self.MethodParameter);
    }
};

struct Replay {
    std::vector<std::shared_ptr<Curve>> Curves;
    std::vector<std::shared_ptr<Event>> Events;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.Replay";
    static void NrbfMap(auto& self, auto& m) {
        m("Curves", self.Curves, AsList);
        m("Events", self.Events, AsList);
    }
};

// 50 recorded objects with 6 properties each; keys at 15 per second for a minute.
Replay MakeReplay() {
    static const char* properties[] = {"localPosition.x", "localPosition.y", "localEulerAngles.z",
                                       "localScale.x",    "m_Color.a",       "_score"};
    Replay replay;
    for (int i = 0; i < 300; ++i) {
        auto curve = std::make_shared<Curve>();
        // Six curves in a row share an object: i / 6 picks the part and i % 6 the property. Curve
        // 299 is "_score" of part49, and it names ScoreReplayElement as its type where the other
        // five properties name Transform.
        curve->GameObjectPath = "Doll/part" + std::to_string(i / 6);
        curve->Type = {i % 6 == 5 ? "ScoreReplayElement" : "Transform", std::string(Library)};
        curve->PropertyName = properties[i % 6];
        curve->Keys.reserve(900);
        for (int k = 0; k < 900; ++k) {
            // Times run from 0 to about 59.93 s. The curve index shifts the values, so no two
            // curves hold the same keys.
            curve->Keys.push_back(Key{float(k) / 15.0f, float(i) * 0.01f + float(k) * 0.5f});
        }
        replay.Curves.push_back(curve);
    }
    for (int e = 0; e < 1000; ++e) {
        auto event = std::make_shared<Event>();
        // The last event falls at 59.94 s, which spreads the events over the same minute as the
        // keys.
        event->Time = float(e) * 0.06f;
        event->GameObjectPath = "Doll/part" + std::to_string(e % 50);
        // The remainder decides both name and parameter: PlaySound has none, SlowMo a float and
        // Burst a string. Event 4 is a SlowMo with 0.2.
        event->MethodName = e % 3 == 0 ? "PlaySound" : e % 3 == 1 ? "SlowMo" : "Burst";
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
        // The byte vector is created and freed in each iteration, so its allocation is part of the
        // measured time.
        std::vector<uint8_t> bytes = engine::nrbf::Write(replay, Library);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["stream_bytes"] = double(size);
}
BENCHMARK(BM_NrbfEncodeReplay)->Unit(benchmark::kMillisecond);

void BM_NrbfDecodeReplay(benchmark::State& state) {
    // The stream is written once, outside the loop, so only reading is timed.
    std::vector<uint8_t> bytes = engine::nrbf::Write(MakeReplay(), Library);
    for (auto _ : state) {
        // Each pass builds a whole new Replay and destroys it again, and both are counted.
        Replay replay = engine::nrbf::Read<Replay>(bytes);
        benchmark::DoNotOptimize(replay.Curves.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_NrbfDecodeReplay)->Unit(benchmark::kMillisecond);

// Parsing alone, without building the records.
void BM_NrbfParseReplay(benchmark::State& state) {
    std::vector<uint8_t> bytes = engine::nrbf::Write(MakeReplay(), Library);
    for (auto _ : state) {
        engine::nrbf::Document doc = engine::nrbf::Document::Parse(bytes);
        benchmark::DoNotOptimize(doc.ObjectCount());
    }
    // The rate is taken over a stream made just as in the decode benchmark, so the two figures can
    // be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_NrbfParseReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
