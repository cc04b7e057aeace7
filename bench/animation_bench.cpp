// Sampling a long replay's clip: 300 curves of 900 keys (a minute recorded at 15
// samples a second), one frame at 60 frames a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

constexpr int Curves = 300;
constexpr int Keys = 900;
constexpr float SampleStep = 1.0f / 15.0f;
constexpr float Frame = 1.0f / 60.0f;

/// 75 objects below the root, each with position x, y and rotation z, w recorded.
AnimationClip ReplayLikeClip() {
    AnimationClip clip;
    const char* properties[] = {"localPosition.x", "localPosition.y", "localRotation.z", "localRotation.w"};
    for (int c = 0; c < Curves; ++c) {
        AnimationCurve curve;
        for (int k = 0; k < Keys; ++k) {
            const float t = float(k) * SampleStep;
            curve.AddKey(t, c % 4 < 2 ? std::sin(t + float(c)) * 3.0f : std::cos(t * 0.5f + float(c)));
        }
        clip.AddCurve({"part " + std::to_string(c / 4), "Transform", properties[c % 4]}, std::move(curve));
    }
    return clip;
}

/// Evaluating every curve at one frame's time.
void BM_SampleCurves(benchmark::State& state) {
    const AnimationClip clip = ReplayLikeClip();
    std::vector<float> values(clip.Curves().size());
    float time = 0.0f;
    for (auto _ : state) {
        clip.Sample(time, values);
        benchmark::DoNotOptimize(values.data());
        time += Frame;
        if (time > clip.Length()) time = 0.0f;
    }
}
BENCHMARK(BM_SampleCurves)->Unit(benchmark::kMicrosecond);

/// The player's whole frame: advancing the clip and writing the 75 objects' poses.
void BM_PlayClipFrame(benchmark::State& state) {
    World::Get().Reset();
    GameObject* root = GameObject::Create("replay");
    for (int i = 0; i < Curves / 4; ++i) GameObject::Create("part " + std::to_string(i), root);
    auto* animation = root->AddComponent<Animation>();
    AnimationClip clip = ReplayLikeClip();
    clip.Wrap = WrapMode::Loop;
    animation->AddClip(clip, "Replay");
    animation->Play("Replay");
    animation->Advance(0.0f);  // binds
    for (auto _ : state) animation->Advance(Frame);
    World::Get().Reset();
}
BENCHMARK(BM_PlayClipFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
