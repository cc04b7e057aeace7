// Frame-loop overhead and template copying.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/core/template.h"
#include "engine/core/loop.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A deliberately tiny component: one multiply and add per frame, so the time measured is mostly
// the loop's own. At Speed 1 and 60 frames a second, Angle grows by about 0.0167 a frame.
struct Ticker : Component {
    float Angle = 0;
    float Speed = 1;
    void OnFrame() override { Angle += Speed * Time::DeltaTime(); }
};

// Scene data names components and fields by string, so "Ticker" and "Speed" must be registered
// before a template using them is parsed.
void RegisterBenchTypes() {
    Types::Register<Ticker>("Ticker").Field("Angle", &Ticker::Angle).Field("Speed", &Ticker::Speed);
}

// One frame of the loop with 10,000 objects, each with a frame-step component.
void BM_FrameLoop10kComponents(benchmark::State& state) {
    World::Get().Reset();
    Time::Driver::Reset();
    for (int i = 0; i < 10000; ++i) GameObject::Create("o" + std::to_string(i))->AddComponent<Ticker>();
    // One untimed frame first, so work done only once for new objects stays out of the
    // measurement.
    Loop::RunFrame(1.0 / 60.0);
    for (auto _ : state) Loop::RunFrame(1.0 / 60.0);
    World::Get().Reset();
}
BENCHMARK(BM_FrameLoop10kComponents)->Unit(benchmark::kMicrosecond);

// Copying a 200-object template (a level with its props), from parsed scene data.
void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    RegisterBenchTypes();
    Json root = {{"name", "Level"}, {"id", 1}, {"children", Json::array()}};
    // 199 children plus the root make the 200 objects; child i carries a Ticker whose Speed is i,
    // so field values are copied too.
    for (int i = 0; i < 199; ++i) {
        root["children"].push_back({{"name", "part" + std::to_string(i)},
                                    {"position", {i * 1.0, 0, 0}},
                                    {"components", Json::array({{{"type", "Ticker"}, {"fields", {{"Speed", i}}}}})}});
    }
    // Parsed once, outside the timed loop: only the copying is measured.
    auto tmpl = Template::Parse(Json{{"object", root}}, "bench", nullptr);
    World::Get().Reset();
    for (auto _ : state) {
        GameObject* copy = Instantiate(*tmpl);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is not timed, but must happen each iteration, or the world would
        // grow by 200 objects every time.
        state.PauseTiming();
        World::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Copying a live 200-object hierarchy (what an object pool does).
void BM_CopyLive200Objects(benchmark::State& state) {
    RegisterBenchTypes();
    World::Get().Reset();
    GameObject* original = GameObject::Create("Level");
    for (int i = 0; i < 199; ++i) GameObject::Create("part" + std::to_string(i), original)->AddComponent<Ticker>();
    for (auto _ : state) {
        // The source here is the live object itself, not parsed data; it stays in the world
        // throughout, and each copy is removed before the next is made.
        GameObject* copy = Instantiate(*original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        World::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    World::Get().Reset();
}
BENCHMARK(BM_CopyLive200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
