#pragma once
// Building blocks of the sound generator: a seeded noise source, oscillators,
// filters, envelopes and the buffers the recipes mix into. Everything is mono at
// SampleRate; all randomness is seeded so every run writes the same files.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

/// Rate of every generated clip: plenty for effects heard on a phone.
inline constexpr int SampleRate = 22050;
inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double TwoPi = 2.0 * Pi;

/// A sound being built: samples at SampleRate.
using Buffer = std::vector<float>;

/// Seconds to samples.
inline size_t Samples(double seconds) { return size_t(std::max(0.0, seconds) * SampleRate + 0.5); }

/// xorshift32 with helpers; one per recipe, seeded, so recipes do not disturb each other.
class Rng {
public:
    explicit Rng(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {
        for (int i = 0; i < 4; ++i) Next();
    }
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    /// Uniform in [0, 1).
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
    /// Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    /// White noise in [-1, 1).
    float Noise() { return float(Uniform() * 2.0 - 1.0); }

private:
    uint32_t _state;
};

/// RBJ biquad filter; the coefficients may be changed every sample for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, double frequency, double q, double gainDb = 0.0) { Set(kind, frequency, q, gainDb); }
    void Set(Kind kind, double frequency, double q, double gainDb = 0.0);
    float Process(float x);
    void Reset() { _x1 = _x2 = _y1 = _y2 = 0.0; }

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// One-pole low-pass: a gentle slope for smoothing and darkening.
class OnePole {
public:
    explicit OnePole(double frequency = 1000.0) { Set(frequency); }
    void Set(double frequency) { _a = 1.0 - std::exp(-TwoPi * frequency / SampleRate); }
    float Process(float x) {
        _y += _a * (x - _y);
        return float(_y);
    }

private:
    double _a = 1.0, _y = 0.0;
};

/// Band-limited sawtooth and pulse (polyBLEP) so that bright notes do not alias.
class BlepOscillator {
public:
    enum class Shape { Saw, Pulse, Triangle };
    explicit BlepOscillator(Shape shape = Shape::Saw, double phase = 0.0) : _shape(shape), _phase(phase) {}
    /// The next sample at `frequency` Hz; `width` is the pulse's duty cycle.
    float Next(double frequency, double width = 0.5);

private:
    Shape _shape;
    double _phase;
    double _triangle = 0.0;
};

/// Karplus-Strong plucked string: a bow string, a plucked note. `brightness` 0..1 is
/// the excitation's tone, `decay` the seconds the note takes to fall to 1/e.
Buffer PluckedString(double frequency, double seconds, double brightness, double decay, Rng& rng);

/// A decaying sine partial added into `out` from `start` (samples): the modes of wood,
/// metal and bells. `glide` multiplies the frequency per second (1 for none).
void AddMode(Buffer& out, size_t start, double frequency, double amplitude, double decaySeconds, double glide = 1.0,
             double phase = 0.0);

/// Exponential decay reaching 1/e after `tau` seconds, at time `t`.
inline double Decay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
/// Linear attack over `attack` seconds followed by an exponential decay.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// Adds `source` into `out` at `start`, scaled by `gain`, growing `out` when needed.
void MixInto(Buffer& out, const Buffer& source, size_t start, double gain = 1.0);
/// Adds `source` into the loop `out` at `start`, wrapping what runs past the end to
/// the beginning, so that the loop has no seam.
void MixWrapped(Buffer& out, const Buffer& source, size_t start, double gain = 1.0);
/// Scales so that the loudest sample is `peak`.
void Normalize(Buffer& buffer, double peak);
/// Short fades at both ends (no click when a clip starts or ends).
void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);
/// Cuts the silent tail below `threshold` (keeping a short fade).
void TrimTail(Buffer& buffer, double threshold);
/// Makes a loop of `length` samples from a longer noise-like buffer by cross-fading its
/// extra tail into its start.
Buffer CrossfadeLoop(const Buffer& longer, size_t length);
/// Gentle saturation for warmth and to tame peaks.
inline float Saturate(float x) { return float(std::tanh(x)); }

/// Semitones from A4 (440 Hz) to Hertz; MIDI note numbers: Midi(69) = 440.
inline double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// Writes 16-bit mono PCM WAV.
void WriteWav(const std::string& file, const Buffer& buffer);
/// Writes mono Ogg Vorbis at `quality` (-0.1 .. 1).
void WriteOgg(const std::string& file, const Buffer& buffer, float quality);

}  // namespace soundgen
