// Tween updates: 10,000 live tweens moved on by one frame.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

struct Badge : Component, Fadeable {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    VisualKind GetVisualKind() const override { return VisualKind::Graphic; }
};

void Fresh() {
    Tweens::Reset();
    World::Get().Reset();
    Time::Driver::Reset();
}

// One update pass of 10,000 endless local moves, each on its own object.
void BM_Update10kLocalMoves(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = GameObject::Create("o");
        Tweens::LocalMove(o, {5, 3, 0}, 1.0f + i % 7 * 0.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    Loop::RunFrame(1.0 / 60.0);  // starts them and sets the frame time the passes reuse
    for (auto _ : state) TweenManager::Get().UpdateFrame();
    state.counters["tweens"] = Tweens::AliveCount();
    Fresh();
}
BENCHMARK(BM_Update10kLocalMoves)->Unit(benchmark::kMicrosecond);

// The mix the game runs: world moves under parents, turns, scales, fades through the
// interface and getter/setter counts, on game and real time.
void BM_Update10kMixedTweens(benchmark::State& state) {
    Fresh();
    GameObject* parent = GameObject::Create("canvas");
    float counters[16] = {};
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = GameObject::Create("o", i % 2 ? parent : nullptr);
        Tween t;
        switch (i % 5) {
            case 0: t = Tweens::Move(o, {5, 3, 0}, 1.0f); break;
            case 1: t = Tweens::LocalRotate(o, {0, 0, 360}, 1.0f, RotateMode::Beyond360); break;
            case 2: t = Tweens::Scale(o, 1.2f, 0.5f); break;
            case 3: t = Tweens::Fade(o->AddComponent<Badge>(), 0.0f, 0.7f); break;
            case 4: {
                float* c = &counters[i % 16];
                t = Tweens::To<float>([c] { return *c; }, [c](float v) { *c = v; }, 100.0f, 1.5f).SetTarget(o);
                break;
            }
        }
        t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack).SetUpdate(i % 3 ? TweenUpdate::GameTime : TweenUpdate::RealTime);
    }
    Loop::RunFrame(1.0 / 60.0);
    for (auto _ : state) TweenManager::Get().UpdateFrame();
    state.counters["tweens"] = Tweens::AliveCount();
    Fresh();
}
BENCHMARK(BM_Update10kMixedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
