#pragma once
// Clips made of known waves, offline rendering and measurements of the mix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"

#include "tests/support/log_capture.h"

namespace audiotest {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

/// Points the resource folder at the game's assets (the generated sounds).
inline void UseGameAssets() {
    const char* fromEnvironment = std::getenv("FLING_ASSETS");
    engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
}

/// A sine of `frequency` Hz; a whole number of periods when the numbers allow, so that
/// it loops without a seam.
inline std::shared_ptr<engine::AudioClip> SineClip(double frequency, double seconds, float amplitude = 0.5f,
                                                   int rate = Rate) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * float(std::sin(2.0 * Pi * frequency * double(i) / rate));
    return std::make_shared<engine::AudioClip>(std::move(s), rate, "sine");
}

/// A constant level: mixing sums show up as exact numbers.
inline std::shared_ptr<engine::AudioClip> LevelClip(float level, size_t frames, int rate = Rate) {
    return std::make_shared<engine::AudioClip>(std::vector<float>(frames, level), rate, "level");
}

/// The next `frames` frames of the process mixer (Manual output).
inline std::vector<float> Render(size_t frames) {
    std::vector<float> out(frames);
    engine::AudioSystem::Render(out);
    return out;
}

/// The largest jump between neighbouring samples: a click shows up here.
inline float MaxStep(const std::vector<float>& x, float previous) {
    float high = 0.0f;
    for (float v : x) {
        high = std::max(high, std::fabs(v - previous));
        previous = v;
    }
    return high;
}

inline float Peak(const std::vector<float>& x, size_t from = 0) {
    float high = 0.0f;
    for (size_t i = from; i < x.size(); ++i) high = std::max(high, std::fabs(x[i]));
    return high;
}

/// Frequency from upward zero crossings (linearly interpolated).
inline double MeasuredFrequency(const std::vector<float>& x, int rate = Rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            double at = double(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * double(rate) / (last - first);
}

using enginetest::LogCapture;

}  // namespace audiotest
