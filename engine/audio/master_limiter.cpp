#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int rate) { SetRate(rate); }

void MasterLimiter::SetRate(int rate) {
    _release = std::exp(-1.0f / (ReleaseSeconds * float(std::max(1000, rate))));
}

float MasterLimiter::Curve(float level) {
    if (level <= Knee) return level;
    // tanh leaves the knee with slope 1 (no corner) and flattens towards its top, which
    // sits a hair under the ceiling: in floats tanh reaches 1 for large inputs.
    constexpr float room = Ceiling - 0.001f - Knee;
    return Knee + room * std::tanh((level - Knee) / room);
}

void MasterLimiter::Process(std::span<float> samples, int channels) {
    const size_t width = size_t(std::max(1, channels));
    const size_t frames = samples.size() / width;
    float* x = samples.data();
    float envelope = _envelope;
    for (size_t f = 0; f < frames; ++f, x += width) {
        float peak = 0.0f;
        for (size_t c = 0; c < width; ++c) {
            if (!std::isfinite(x[c])) x[c] = 0.0f;
            peak = std::max(peak, std::fabs(x[c]));
        }
        // Instant attack: the envelope is never below the frame's peak, so the gain it
        // gives keeps every sample under Curve(envelope) < Ceiling.
        envelope = peak >= envelope ? peak : peak + (envelope - peak) * _release;
        if (envelope <= Knee) continue;
        const float gain = Curve(envelope) / envelope;
        for (size_t c = 0; c < width; ++c) x[c] *= gain;
    }
    // A decayed envelope below the knee needs no more tracking; this also keeps it from
    // drifting into denormals during silence.
    _envelope = envelope > 1e-6f ? envelope : 0.0f;
}

}  // namespace engine
