#pragma once
// The last stage of the mix: keeps any number of loud voices below full scale without
// the hard edges of clipping.

#include <span>

namespace engine {

/// A peak limiter with a soft knee, run over interleaved frames. Below `Knee` the mix
/// passes untouched; above it the level is bent smoothly towards `Ceiling`, which it
/// never reaches. The gain follows the loudest channel's peak at once (no sample ever
/// passes it) and recovers over `ReleaseSeconds`, so a loud crash ducks the mix briefly
/// instead of distorting each wave top. Not thread-safe: the mixer runs it under its lock.
class MasterLimiter {
public:
    /// Levels up to this pass unchanged (-6 dBFS).
    static constexpr float Knee = 0.5f;
    /// No output sample reaches this level (-1 dBFS).
    static constexpr float Ceiling = 0.89f;
    /// Time for the gain to recover most of the way (1/e) after a peak.
    static constexpr float ReleaseSeconds = 0.12f;

    explicit MasterLimiter(int rate = 44100);
    void SetRate(int rate);

    /// Limits `frames` of `channels` interleaved samples in place. NaN and infinite
    /// samples come out as silence.
    void Process(std::span<float> samples, int channels);

    /// The static curve: the level a steady input level comes out at.
    static float Curve(float level);

private:
    float _release = 0.0f;   // per-frame factor of the envelope's decay
    float _envelope = 0.0f;  // the peak level the gain is set from
};

}  // namespace engine
