// Mixing cost: voices resampled at changing pitches, as in slow motion with many sounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

using namespace engine;

namespace {

// A harmonic-rich clip at the assets' 22050 Hz, so every voice is resampled.
std::shared_ptr<AudioClip> BenchClip(double frequency, double seconds) {
    const int rate = 22050;
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        s[i] = float(0.2 * (std::sin(6.2831853 * frequency * t) + 0.5 * std::sin(6.2831853 * 3 * frequency * t)));
    }
    return std::make_shared<AudioClip>(std::move(s), rate, "bench");
}

// One second of 44.1 kHz output from 32 looping voices on 32 sources, each source's
// pitch changed every 512-frame block (about every 12 ms, faster than a frame).
// Time per iteration is milliseconds of mixing per second of audio.
void BM_Mix32VoicesWithPitch(benchmark::State& state) {
    const int outputRate = 44100, voices = 32, block = 512;
    AudioMixer mixer(outputRate);
    std::vector<uint32_t> sources;
    for (int i = 0; i < voices; ++i) {
        sources.push_back(mixer.CreateSource({0.5f, 1.0f, false}));
        mixer.Play(sources.back(), BenchClip(110.0 * (1 + i % 7), 1.5 + 0.1 * i), 1.0f, true);
    }
    std::vector<float> out(block);
    int tick = 0;
    for (auto _ : state) {
        for (int done = 0; done < outputRate; done += block) {
            ++tick;
            for (int i = 0; i < voices; ++i)
                mixer.SetSource(sources[size_t(i)], {0.5f, 0.6f + 0.5f * float(std::sin(0.05 * tick + i)) + 0.5f, false});
            mixer.Render(out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = voices;
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mix32VoicesWithPitch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
