// Sound effect recipes. Each sound is layered the way a foley artist would build it:
// a body (low thump, resonance or tone), a transient (the crack or slap that makes it
// read at phone volume) and texture (filtered noise, debris, rattle), each with its
// own envelope.

#include <algorithm>
#include <functional>

#include "tools/sound_gen/recipes.h"

namespace soundgen {
namespace {

using Kind = Biquad::Kind;

/// Noise shaped by `filter` and an envelope, added into `out` at `start` seconds.
void AddNoise(Buffer& out, double start, double seconds, Rng& rng, Biquad filter,
              const std::function<double(double)>& envelope, double gain) {
    size_t at = Samples(start), n = Samples(seconds);
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    size_t fade = std::min(n / 4, Samples(0.03));  // never end a noise layer on a cut
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double end = i + fade >= n ? double(n - i) / double(fade + 1) : 1.0;
        out[at + i] += float(filter.Process(rng.Noise()) * envelope(t) * gain * end);
    }
}

/// A sine whose frequency falls from `from` to `to` with time constant `fall`: kick
/// drums, body thumps, booms.
void AddThump(Buffer& out, double start, double from, double to, double fall, double attack, double tau,
              double gain) {
    size_t at = Samples(start), n = Samples(attack + tau * 7.0);
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double f = to + (from - to) * std::exp(-t / fall);
        out[at + i] += float(std::sin(phase) * AttackDecay(t, attack, tau) * gain);
        phase += TwoPi * f / SampleRate;
    }
}

/// A tiny resonant click: the grains of cracks, crackle and gravel.
void AddClick(Buffer& out, double start, double frequency, double q, double tau, double gain, Rng& rng) {
    Biquad ring(Kind::BandPass, frequency, q);
    AddNoise(out, start, tau * 8.0 + 0.002, rng, ring, [tau](double t) { return t < 0.0015 ? 1.0 : Decay(t - 0.0015, tau); },
             gain * std::sqrt(q));
}

/// Runs a stateful process over a loop three times and keeps the last pass, so that
/// the filter's state at the loop's start matches its end: no seam.
Buffer ProcessLoop(const Buffer& loop, const std::function<float(float)>& process) {
    Buffer out(loop.size());
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < loop.size(); ++i) out[i] = process(loop[i]);
    return out;
}

void Drive(Buffer& b, double amount) {
    for (float& v : b) v = float(std::tanh(v * amount) / std::tanh(amount));
}

/// Removes any offset below 25 Hz (a one-shot's filter state starts at rest).
void BlockDc(Buffer& b) {
    Biquad dc(Kind::HighPass, 25, 0.7);
    for (float& v : b) v = dc.Process(v);
}

/// Loops get the same, run around the loop.
Buffer BlockDcLoop(const Buffer& loop) {
    Biquad dc(Kind::HighPass, 25, 0.7);
    return ProcessLoop(loop, [&](float x) { return dc.Process(x); });
}

Buffer Finish(Buffer b, double peak, double tailThreshold = 0.002) {
    BlockDc(b);
    Normalize(b, 1.0);
    TrimTail(b, tailThreshold);
    FadeEnds(b, 0.0005, 0.01);
    Normalize(b, peak);
    return b;
}

// ---- the doll -------------------------------------------------------------------

/// A body hit: a flesh thump with a slap on top. Harder hits are deeper, longer and
/// darker; light ones are mostly slap.
Buffer BodyHit(int strength, uint32_t seed) {
    Rng rng(seed);
    double s = strength;  // 0 light, 1 medium, 2 heavy
    Buffer b(Samples(0.2 + 0.15 * s));
    double detune = rng.Range(0.9, 1.1);
    AddThump(b, 0.0, (190 - 40 * s) * detune, (75 - 18 * s) * detune, 0.025, 0.002, 0.04 + 0.035 * s, 1.0);
    double cutoff = (1700 - 450 * s) * rng.Range(0.85, 1.15);
    AddNoise(b, 0.0, 0.15 + 0.1 * s, rng, Biquad(Kind::LowPass, cutoff, 0.8),
             [s](double t) { return AttackDecay(t, 0.001, 0.022 + 0.02 * s); }, 0.7);
    AddNoise(b, 0.0, 0.03, rng, Biquad(Kind::BandPass, rng.Range(1800, 3200), 1.1),
             [](double t) { return Decay(t, 0.005); }, 0.9 - 0.25 * s);
    if (strength >= 1) {
        // The crunch of a heavier body folding.
        AddNoise(b, 0.004, 0.25, rng, Biquad(Kind::LowPass, 320, 1.0), [s](double t) { return AttackDecay(t, 0.004, 0.05 * s); },
                 0.5 * s);
    }
    Drive(b, 1.6 + 0.4 * s);
    return Finish(std::move(b), 0.55 + 0.2 * s);
}

/// A bone crack: a burst of dry splintering clicks around one hard snap, over a dull
/// thump of the limb.
Buffer BoneCrack(int strength, uint32_t seed) {
    Rng rng(seed);
    double s = strength;
    Buffer b(Samples(0.15 + 0.08 * s));
    int clicks = 4 + 3 * strength + int(rng.Range(0, 3));
    double spread = 0.018 + 0.025 * s;
    int snap = int(rng.Range(0, 2));
    for (int i = 0; i < clicks; ++i) {
        double x = double(i) / clicks;
        double at = 0.002 + spread * x * x * rng.Range(0.8, 1.2);
        double gain = i == snap ? 1.0 : rng.Range(0.25, 0.7) * (1.0 - 0.5 * x);
        AddClick(b, at, rng.Range(1400, 4200) * (1.0 - 0.12 * s), rng.Range(2.5, 6.0), rng.Range(0.0015, 0.004), gain, rng);
    }
    // The snap itself: broadband, very short.
    AddNoise(b, 0.002 + snap * 0.004, 0.01, rng, Biquad(Kind::HighPass, 700, 0.7), [](double t) { return Decay(t, 0.0018); }, 1.2);
    // Woody body of the bone.
    double base = 820 * (1.0 - 0.18 * s) * rng.Range(0.9, 1.1);
    AddMode(b, Samples(0.003), base, 0.25, 0.018);
    AddMode(b, Samples(0.003), base * 1.93, 0.15, 0.012);
    AddMode(b, Samples(0.003), base * 3.4, 0.08, 0.008);
    AddThump(b, 0.0, 160 - 30 * s, 85 - 15 * s, 0.02, 0.002, 0.03 + 0.015 * s, 0.35 + 0.2 * s);
    Drive(b, 1.8);
    return Finish(std::move(b), 0.6 + 0.17 * s);
}

struct Formant {
    double frequency, bandwidth, gain;
};

/// A voiced sound: a band-limited glottal buzz with breath, through parallel formant
/// resonators that glide from `from` to `to`, with the pitch following `pitch(t)`.
Buffer Voice(double seconds, const std::function<double(double)>& pitch, const std::vector<Formant>& from,
             const std::vector<Formant>& to, const std::function<double(double)>& envelope, double breath,
             double roughness, Rng& rng) {
    Buffer b(Samples(seconds));
    BlepOscillator buzz(BlepOscillator::Shape::Saw);
    OnePole tilt(2600);
    Biquad breathFilter(Kind::HighPass, 1400, 0.7);
    OnePole jitterSmooth(18);
    std::vector<Biquad> filters(from.size());
    double roughPhase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        double x = std::min(1.0, t / seconds);
        double jitter = jitterSmooth.Process(rng.Noise()) * 0.35;
        double f0 = pitch(t) * (1.0 + jitter * 0.04);
        double source = tilt.Process(buzz.Next(f0)) + breathFilter.Process(rng.Noise()) * breath;
        // Strained voices flutter at a sub-harmonic: the rasp of a scream.
        roughPhase += TwoPi * f0 * 0.5 / SampleRate;
        source *= 1.0 + roughness * std::sin(roughPhase);
        double sum = 0.0;
        for (size_t k = 0; k < filters.size(); ++k) {
            if (i % 32 == 0) {
                double f = from[k].frequency + (to[k].frequency - from[k].frequency) * x;
                double bw = from[k].bandwidth + (to[k].bandwidth - from[k].bandwidth) * x;
                filters[k].Set(Kind::BandPass, f, f / bw);
            }
            double g = from[k].gain + (to[k].gain - from[k].gain) * x;
            sum += filters[k].Process(float(source)) * g;
        }
        b[i] = float(sum * envelope(t));
    }
    return b;
}

Buffer Scream(int variant) {
    Rng rng(700 + variant);
    double seconds = 1.5 + 0.2 * variant;
    double start = 360 + 50 * variant, peak = 640 + 60 * variant;
    auto pitch = [=](double t) {
        double rise = peak + (start - peak) * std::exp(-t / 0.09);
        double sag = 1.0 - 0.12 * (t / seconds);
        double fall = t > seconds - 0.3 ? 1.0 - 0.35 * (t - (seconds - 0.3)) / 0.3 : 1.0;
        double vibrato = 1.0 + 0.025 * std::min(1.0, t / 0.4) * std::sin(TwoPi * 6.3 * t);
        return rise * sag * fall * vibrato;
    };
    std::vector<std::vector<Formant>> vowels = {
        {{900, 110, 1.0}, {1250, 120, 0.7}, {2850, 180, 0.45}, {3600, 250, 0.25}},  // "aaah"
        {{560, 90, 0.9}, {1950, 140, 0.8}, {2800, 170, 0.5}, {3700, 250, 0.3}},     // "eeeh"
        {{750, 100, 1.0}, {1080, 110, 0.7}, {2700, 180, 0.35}, {3500, 250, 0.2}},   // "aoow"
    };
    std::vector<Formant> end = vowels[size_t(variant)];
    for (auto& f : end) f.frequency *= 0.92;
    auto envelope = [seconds](double t) {
        double attack = std::min(1.0, t / 0.05);
        double swell = 0.85 + 0.15 * std::sin(Pi * std::min(1.0, t / seconds));
        double release = t > seconds - 0.28 ? std::max(0.0, (seconds - t) / 0.28) : 1.0;
        return attack * swell * release;
    };
    Buffer b = Voice(seconds, pitch, vowels[size_t(variant)], end, envelope, 0.12, 0.3, rng);
    Normalize(b, 1.0);
    Drive(b, 1.8);
    return Finish(std::move(b), 0.9);
}

Buffer Ouch(int variant) {
    Rng rng(800 + variant);
    double seconds = 0.32 + 0.06 * (variant % 2);
    double f0 = 250 + 35 * variant;
    auto pitch = [=](double t) { return f0 * (1.08 - 0.35 * t / seconds); };
    std::vector<Formant> a = {{820, 100, 1.0}, {1250, 110, 0.6}, {2600, 170, 0.3}};
    std::vector<Formant> u = {{380, 80, 1.0}, {750, 90, 0.5}, {2400, 170, 0.2}};
    std::vector<Formant> uh = {{620, 90, 1.0}, {1150, 110, 0.55}, {2500, 170, 0.25}};
    bool glide = variant % 2 == 0;
    auto envelope = [seconds](double t) {
        return std::min(1.0, t / 0.015) * (t > seconds - 0.12 ? std::max(0.0, (seconds - t) / 0.12) : 1.0);
    };
    Buffer b = Voice(seconds, pitch, glide ? a : uh, glide ? u : uh, envelope, 0.2, 0.15, rng);
    Drive(b, 1.6);
    return Finish(std::move(b), 0.8);
}

// ---- hazards --------------------------------------------------------------------

/// The saw spinning free: motor hum, the whir of the teeth cutting air.
Buffer SawIdle() {
    Rng rng(900);
    const size_t length = Samples(1.0);  // every periodic part has a whole number of cycles
    Buffer tone(length);
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / SampleRate;
        double hum = 0.0;
        for (int k = 1; k <= 10; ++k) hum += std::sin(TwoPi * 100.0 * k * t + k * 0.7) / (k * (k < 3 ? 1.0 : 1.6));
        double whir = (std::sin(TwoPi * 1200.0 * t) + 0.4 * std::sin(TwoPi * 2400.0 * t + 1.0)) *
                      (0.6 + 0.4 * std::sin(TwoPi * 25.0 * t));
        tone[i] = float(0.35 * hum + 0.12 * whir);
    }
    Buffer air;
    AddNoise(air, 0.0, 1.25, rng, Biquad(Kind::BandPass, 3000, 0.8), [](double t) { return 0.7 + 0.3 * std::sin(TwoPi * 25.0 * t); }, 0.25);
    Buffer loop = CrossfadeLoop(air, length);
    for (size_t i = 0; i < length; ++i) loop[i] += tone[i];
    Biquad soften(Kind::LowPass, 5000, 0.7);
    loop = BlockDcLoop(ProcessLoop(loop, [&](float x) { return soften.Process(x); }));
    Normalize(loop, 0.5);
    return loop;
}

/// The saw biting: a loaded motor, teeth grinding at 50 a second, a screech on top.
Buffer SawCut() {
    Rng rng(901);
    const size_t length = Samples(1.0);
    Buffer grind;
    Biquad low(Kind::BandPass, 2400, 1.4), high(Kind::BandPass, 5200, 2.0);
    size_t n = Samples(1.25);
    grind.resize(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double tooth = std::fmod(t * 50.0, 1.0);
        double bite = 0.35 + 0.65 * std::exp(-tooth / 0.25);
        float noise = rng.Noise();
        grind[i] = float((low.Process(noise) * 0.9 + high.Process(noise) * 0.5) * bite);
    }
    Buffer loop = CrossfadeLoop(grind, length);
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / SampleRate;
        double hum = 0.0;
        for (int k = 1; k <= 8; ++k) hum += std::sin(TwoPi * 92.0 * k * t + k) / k;
        double screech = std::sin(TwoPi * 1700.0 * t + 0.8 * std::sin(TwoPi * 7.0 * t)) +
                         0.5 * std::sin(TwoPi * 3400.0 * t + 1.6 * std::sin(TwoPi * 7.0 * t)) +
                         0.25 * std::sin(TwoPi * 5100.0 * t);
        loop[i] = float(loop[i] * 1.4 + 0.3 * hum + 0.18 * screech * (0.8 + 0.2 * std::sin(TwoPi * 50.0 * t)));
    }
    Drive(loop, 1.5);
    loop = BlockDcLoop(loop);
    Normalize(loop, 0.8);
    return loop;
}

/// A bow shot: the string's twang and the arrow's whoosh.
Buffer ArrowShoot(int variant) {
    Rng rng(1000 + variant);
    Buffer b;
    Buffer string = PluckedString(92 + 26 * variant, 0.5, 0.55, 0.09, rng);
    Biquad body(Kind::LowPass, 2200, 0.8);
    for (float& v : string) v = body.Process(v);
    MixInto(b, string, 0, 0.8);
    AddThump(b, 0.0, 220, 110, 0.01, 0.001, 0.015, 0.5);
    size_t at = Samples(0.01), n = Samples(0.55);
    if (b.size() < at + n) b.resize(at + n, 0.0f);
    Biquad sweep;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        if (i % 16 == 0) sweep.Set(Kind::BandPass, 2600 * std::exp(-t / 0.12) + 500, 1.6);
        b[at + i] += float(sweep.Process(rng.Noise()) * AttackDecay(t, 0.025, 0.07) * (1.0 - 0.25 * variant));
    }
    return Finish(std::move(b), 0.8);
}

/// An arrow striking home: the crack of the point, the wood ringing, the shaft quivering.
Buffer ArrowHit(int variant) {
    Rng rng(1100 + variant);
    Buffer b(Samples(0.4));
    double soft = variant == 1 ? 0.75 : 1.0;  // the second is a duller, fleshier hit
    AddNoise(b, 0.0, 0.01, rng, Biquad(Kind::HighPass, 1800, 0.7), [](double t) { return Decay(t, 0.0015); }, 0.9 * soft);
    const double modes[][3] = {{210, 1.0, 0.06}, {520, 0.6, 0.04}, {880, 0.45, 0.03}, {1430, 0.3, 0.02}, {2100, 0.2, 0.014}};
    for (const auto& m : modes) AddMode(b, 0, m[0] * soft * rng.Range(0.95, 1.05), m[1] * 0.5, m[2] * soft, 1.0, rng.Range(0, 6));
    size_t n = Samples(0.32);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double quiver = std::sin(TwoPi * 230 * soft * t) * (0.5 + 0.5 * std::sin(TwoPi * 17 * t)) * Decay(t, 0.09);
        b[i] += float(0.22 * quiver);
    }
    AddThump(b, 0.0, 140, 80, 0.01, 0.001, 0.03, 0.5);
    Drive(b, 1.4);
    return Finish(std::move(b), 0.85);
}

/// A bomb: the crack of the blast, a boom that falls away, a roar that darkens, and
/// debris pattering down.
Buffer Explosion(int variant) {
    Rng rng(1200 + variant);
    double big = 1.0 + 0.35 * variant;
    size_t n = Samples(3.6 * big);
    Buffer b(n);
    AddNoise(b, 0.0, 0.02, rng, Biquad(Kind::HighPass, 500, 0.7), [](double t) { return Decay(t, 0.004); }, 1.0);
    Biquad roar;
    Biquad rumble(Kind::LowPass, 110, 0.9);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        if (i % 16 == 0) roar.Set(Kind::LowPass, 140 + 5200 * std::exp(-t / (0.22 * big)), 0.9);
        float noise = rng.Noise();
        b[i] += float(roar.Process(noise) * AttackDecay(t, 0.004, 0.4 * big) * 0.9);
        b[i] += float(rumble.Process(noise) * AttackDecay(t, 0.03, 0.6 * big) * 2.2);
    }
    AddThump(b, 0.0, 85, 32, 0.15, 0.003, 0.35 * big, 1.1);
    int debris = int(50 * big);
    for (int i = 0; i < debris; ++i) {
        double at = 0.15 + std::pow(rng.Uniform(), 1.6) * 1.5 * big;
        double gain = 0.25 * Decay(at - 0.15, 0.7 * big) * rng.Range(0.3, 1.0);
        AddClick(b, at, rng.Range(900, 4000), rng.Range(1.5, 4.0), rng.Range(0.002, 0.008), gain, rng);
    }
    Drive(b, 2.0);
    return Finish(std::move(b), 0.95);
}

// ---- vehicles -------------------------------------------------------------------

/// A small engine at idle (30 firings a second, four cylinders); the vehicle raises its
/// pitch up to five times as it speeds up.
Buffer Engine() {
    Rng rng(1300);
    const size_t length = Samples(1.0);
    Buffer loop(length);
    const double cylinder[] = {1.0, 0.78, 0.92, 0.84};
    for (int k = 0; k < 30; ++k) {
        Buffer pulse;
        double level = cylinder[k % 4] * rng.Range(0.92, 1.0);
        AddNoise(pulse, 0.0, 0.03, rng, Biquad(Kind::LowPass, 900, 1.0), [](double t) { return AttackDecay(t, 0.001, 0.006); }, level);
        AddMode(pulse, 0, 110, 0.9 * level, 0.012);
        AddMode(pulse, 0, 340, 0.35 * level, 0.006, 1.0, 1.0);
        MixWrapped(loop, pulse, Samples(k / 30.0));
    }
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / SampleRate;
        loop[i] += float(0.06 * std::sin(TwoPi * 240.0 * t));  // timing-gear whine
    }
    Biquad exhaust(Kind::LowPass, 1400, 0.9);
    Biquad boom(Kind::Peak, 120, 1.0, 5.0);
    loop = ProcessLoop(loop, [&](float x) { return boom.Process(exhaust.Process(x)); });
    Drive(loop, 1.5);
    loop = BlockDcLoop(loop);
    Normalize(loop, 0.7);
    return loop;
}

/// A rocket or a driven body: a steady roar with a crackling edge.
Buffer Rocket() {
    Rng rng(1301);
    Buffer b;
    Biquad body(Kind::LowPass, 650, 0.8), low(Kind::BandPass, 170, 1.2), edge(Kind::HighPass, 2500, 0.7);
    size_t n = Samples(1.6);
    b.resize(n);
    OnePole flutter(9);
    for (size_t i = 0; i < n; ++i) {
        float noise = rng.Noise();
        double wobble = 0.8 + 0.6 * flutter.Process(rng.Noise());
        double crackle = rng.Uniform() < 0.004 ? rng.Range(0.5, 1.0) : 0.0;
        b[i] = float((body.Process(noise) * 0.9 + low.Process(noise) * 1.2) * wobble + edge.Process(float(crackle)) * 0.6 +
                     edge.Process(noise) * 0.05);
    }
    Buffer loop = CrossfadeLoop(b, Samples(1.2));
    Drive(loop, 1.4);
    loop = BlockDcLoop(loop);
    Normalize(loop, 0.7);
    return loop;
}

/// Wheels rolling on rough ground: rumble, gravel crunch, a bump per turn.
Buffer Wheels() {
    Rng rng(1302);
    Buffer b;
    AddNoise(b, 0.0, 1.25, rng, Biquad(Kind::LowPass, 240, 0.9), [](double) { return 1.0; }, 1.2);
    for (int i = 0; i < 250; ++i)
        AddClick(b, rng.Range(0.0, 1.24), rng.Range(1100, 3500), rng.Range(1.5, 3.0), rng.Range(0.001, 0.003),
                 rng.Range(0.03, 0.14), rng);
    for (int k = 0; k < 7; ++k) AddThump(b, k * 0.2, 110, 60, 0.01, 0.002, 0.025, 0.35);
    b.resize(Samples(1.25));
    Buffer loop = BlockDcLoop(CrossfadeLoop(b, Samples(1.0)));
    Normalize(loop, 0.6);
    return loop;
}

/// A vehicle part breaking off: metal, wood, or a heavy mixed crunch.
Buffer Crash(int variant) {
    Rng rng(1400 + variant);
    Buffer b(Samples(0.8));
    AddNoise(b, 0.0, 0.3, rng, Biquad(Kind::LowPass, 2800, 0.8), [](double t) { return AttackDecay(t, 0.001, 0.05); }, 0.8);
    if (variant == 0) {
        const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
        const double decays[] = {0.22, 0.16, 0.11, 0.07, 0.05};
        double base = rng.Range(300, 360);
        for (int k = 0; k < 5; ++k) AddMode(b, 0, base * ratios[k], 0.35 / (1 + k * 0.4), decays[k], 1.0, rng.Range(0, 6));
    } else if (variant == 1) {
        AddNoise(b, 0.0, 0.01, rng, Biquad(Kind::HighPass, 900, 0.7), [](double t) { return Decay(t, 0.002); }, 1.2);
        const double modes[][3] = {{180, 0.6, 0.05}, {470, 0.45, 0.035}, {1100, 0.3, 0.02}};
        for (const auto& m : modes) AddMode(b, 0, m[0] * rng.Range(0.9, 1.1), m[1], m[2]);
    } else {
        AddThump(b, 0.0, 120, 55, 0.03, 0.002, 0.08, 0.9);
        AddMode(b, Samples(0.01), 540, 0.25, 0.16);
        AddMode(b, Samples(0.01), 1460, 0.12, 0.1);
    }
    for (int i = 0; i < 10 + 4 * variant; ++i) {
        double at = 0.03 + std::pow(rng.Uniform(), 1.5) * 0.45;
        AddClick(b, at, rng.Range(1200, 5000), rng.Range(3, 8), rng.Range(0.003, 0.01), 0.25 * Decay(at, 0.25), rng);
    }
    Drive(b, 1.7);
    return Finish(std::move(b), 0.85);
}

// ---- fireworks and interface ----------------------------------------------------

/// A rocket going up: a rising whistle over a hiss.
Buffer FireworkLaunch() {
    Rng rng(1500);
    double seconds = 1.3;
    Buffer b(Samples(seconds));
    double phase = 0.0;
    Biquad hiss(Kind::HighPass, 4200, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        double f = 900 + 1700 * (1.0 - std::exp(-t / 0.6));
        f *= 1.0 + 0.015 * std::sin(TwoPi * 12 * t);
        phase += TwoPi * f / SampleRate;
        double env = std::min(1.0, t / 0.06) * (t > seconds - 0.35 ? (seconds - t) / 0.35 : 1.0);
        b[i] = float((0.45 * std::sin(phase) + 0.08 * std::sin(2 * phase)) * env + hiss.Process(rng.Noise()) * 0.3 * env);
    }
    AddNoise(b, 0.0, 0.05, rng, Biquad(Kind::LowPass, 1500, 0.8), [](double t) { return Decay(t, 0.008); }, 0.8);
    return Finish(std::move(b), 0.7);
}

/// A shell bursting: a bang, a boom and a long glittering crackle.
Buffer FireworkBurst(int variant) {
    Rng rng(1600 + variant);
    Buffer b(Samples(2.6));
    AddNoise(b, 0.0, 0.4, rng, Biquad(Kind::LowPass, 3200, 0.8), [](double t) { return AttackDecay(t, 0.001, 0.08); }, 1.0);
    AddThump(b, 0.0, 90, 45, 0.05, 0.002, 0.22, 0.9);
    int grains = variant == 0 ? 320 : 160;
    for (int i = 0; i < grains; ++i) {
        double at = 0.22 + std::pow(rng.Uniform(), 1.3) * 2.0;
        double gain = 0.35 * Decay(at - 0.22, 0.8) * rng.Range(0.2, 1.0);
        AddClick(b, at, rng.Range(2500, 7000), rng.Range(2, 5), rng.Range(0.0008, 0.0025), gain, rng);
    }
    if (variant == 1) {  // a willow: the crackle dissolves into a sizzle
        AddNoise(b, 0.2, 2.2, rng, Biquad(Kind::HighPass, 5000, 0.7), [](double t) { return AttackDecay(t, 0.3, 0.7); }, 0.12);
    }
    // The bang comes back off far buildings.
    Buffer echo(b.begin(), b.begin() + long(Samples(0.4)));
    OnePole dull(1200);
    for (float& v : echo) v = dull.Process(v);
    MixInto(b, echo, Samples(0.38), 0.25);
    return Finish(std::move(b), 0.9);
}

// ---- props and hazards -----------------------------------------------------------

/// A prop knocked by something: a hollow wooden crate, a metal barrel or a rubber ball.
/// Each is the material's ringing modes over a short knock.
Buffer PropHit(int material, int variant) {
    Rng rng(1800 + 10 * material + variant);
    const double detune = rng.Range(0.92, 1.08);
    Buffer b(Samples(material == 1 ? 0.7 : 0.3));
    if (material == 0) {  // wood: a dull hollow knock with a box resonance
        AddThump(b, 0.0, 210 * detune, 120 * detune, 0.02, 0.001, 0.03, 0.9);
        for (double f : {420.0, 690.0, 1130.0}) AddMode(b, 0, f * detune, 0.35 * 420.0 / f, 0.05 * 420.0 / f);
        AddNoise(b, 0.0, 0.04, rng, Biquad(Kind::BandPass, 1600 * detune, 1.2), [](double t) { return Decay(t, 0.006); }, 0.6);
    } else if (material == 1) {  // metal: inharmonic partials that ring on
        AddThump(b, 0.0, 160 * detune, 90 * detune, 0.015, 0.001, 0.03, 0.6);
        const double base = 380 * detune;
        for (double ratio : {1.0, 2.76, 5.40, 8.93}) AddMode(b, 0, base * ratio, 0.4 / std::sqrt(ratio), 0.2 / std::sqrt(ratio));
        AddNoise(b, 0.0, 0.02, rng, Biquad(Kind::HighPass, 2500, 0.7), [](double t) { return Decay(t, 0.003); }, 0.7);
    } else {  // rubber: a soft bouncy boing
        AddThump(b, 0.0, 320 * detune, 150 * detune, 0.05, 0.002, 0.06, 1.0);
        AddNoise(b, 0.0, 0.03, rng, Biquad(Kind::LowPass, 900, 0.7), [](double t) { return Decay(t, 0.008); }, 0.4);
    }
    Drive(b, 1.4);
    return Finish(std::move(b), 0.7);
}

/// A masonry prop knocked by something: a clay brick's bright clack, or a cinder
/// block's heavy hollow thud. Both shed grit: grains of clicks after the knock.
Buffer MasonryHit(bool cinder, int variant) {
    Rng rng(1850 + 10 * int(cinder) + variant);
    const double detune = rng.Range(0.92, 1.08);
    Buffer b(Samples(0.35));
    if (!cinder) {  // brick: a hard, short clack ringing high, then a little crumble
        AddThump(b, 0.0, 320 * detune, 170 * detune, 0.012, 0.0008, 0.018, 0.7);
        for (double f : {1150.0, 1900.0, 2950.0}) AddMode(b, 0, f * detune, 0.4 * 1150.0 / f, 0.022 * 1150.0 / f);
        AddNoise(b, 0.0, 0.03, rng, Biquad(Kind::BandPass, 3200 * detune, 0.9), [](double t) { return Decay(t, 0.006); }, 0.8);
        for (int i = 0; i < 7; ++i)
            AddClick(b, rng.Range(0.006, 0.07), rng.Range(2200, 5200), 6.0, 0.002, 0.12 * rng.Range(0.5, 1.0), rng);
    } else {  // cinder block: a deep dull thud with the block's hollow cores, gritty
        AddThump(b, 0.0, 150 * detune, 78 * detune, 0.03, 0.0015, 0.06, 1.0);
        for (double f : {520.0, 860.0}) AddMode(b, 0, f * detune, 0.3 * 520.0 / f, 0.04 * 520.0 / f);
        AddNoise(b, 0.0, 0.06, rng, Biquad(Kind::LowPass, 1400 * detune, 0.7), [](double t) { return Decay(t, 0.015); }, 0.8);
        for (int i = 0; i < 10; ++i)
            AddClick(b, rng.Range(0.01, 0.14), rng.Range(1200, 3400), 4.0, 0.003, 0.1 * rng.Range(0.5, 1.0), rng);
    }
    Drive(b, 1.6);
    return Finish(std::move(b), 0.75);
}

/// The whirr of a spinning hazard (fan, rotor, turning wheel), looped without a seam;
/// its pitch follows the spin.
Buffer Whirr() {
    Rng rng(1900);
    const size_t length = Samples(1.0);
    Buffer tone(length);
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / SampleRate;
        // Blades passing 30 times a second shape a low hum.
        const double blades = 0.55 + 0.45 * std::sin(TwoPi * 30.0 * t);
        tone[i] = float(blades * (0.5 * std::sin(TwoPi * 120.0 * t) + 0.2 * std::sin(TwoPi * 240.0 * t + 0.5)));
    }
    Buffer air;
    AddNoise(air, 0.0, 1.25, rng, Biquad(Kind::BandPass, 700, 0.6),
             [](double t) { return 0.6 + 0.4 * std::sin(TwoPi * 30.0 * t); }, 0.5);
    Buffer loop = CrossfadeLoop(air, length);
    for (size_t i = 0; i < length; ++i) loop[i] += tone[i];
    Biquad soften(Kind::LowPass, 2500, 0.7);
    loop = BlockDcLoop(ProcessLoop(loop, [&](float x) { return soften.Process(x); }));
    Normalize(loop, 0.45);
    return loop;
}

Buffer Click(int variant) {
    Rng rng(1700 + variant);
    Buffer b(Samples(0.06));
    if (variant == 0) {  // a crisp button click
        AddMode(b, 0, 2000, 0.8, 0.006);
        AddMode(b, 0, 3400, 0.3, 0.003);
        AddNoise(b, 0.0, 0.004, rng, Biquad(Kind::HighPass, 3000, 0.7), [](double t) { return Decay(t, 0.0008); }, 0.5);
    } else if (variant == 1) {  // a soft wooden tap
        AddMode(b, 0, 1000, 0.8, 0.012);
        AddMode(b, 0, 2600, 0.35, 0.006);
    } else {  // a toggle: two quick ticks, down then up
        AddMode(b, 0, 1500, 0.7, 0.005);
        AddMode(b, Samples(0.04), 2200, 0.6, 0.005);
    }
    return Finish(std::move(b), 0.7, 0.0002);
}

}  // namespace

std::vector<GeneratedClip> MakeEffects() {
    std::vector<GeneratedClip> clips;
    auto add = [&](std::string path, Buffer b) { clips.push_back({std::move(path), std::move(b), false}); };
    const char* strengths[] = {"light", "medium", "heavy"};
    for (int s = 0; s < 3; ++s) {
        for (int v = 0; v < 3; ++v)
            add("Impact/hit_" + std::string(strengths[s]) + "_" + std::to_string(v + 1), BodyHit(s, 100 + 10 * s + v));
        for (int v = 0; v < 2; ++v)
            add("Bone/crack_" + std::string(strengths[s]) + "_" + std::to_string(v + 1), BoneCrack(s, 200 + 10 * s + v));
    }
    for (int v = 0; v < 3; ++v) add("Voice/scream_" + std::to_string(v + 1), Scream(v));
    for (int v = 0; v < 4; ++v) add("Voice/ouch_" + std::to_string(v + 1), Ouch(v));
    add("Saw/saw_idle", SawIdle());
    add("Saw/saw_cut", SawCut());
    for (int v = 0; v < 2; ++v) {
        add("Arrow/arrow_shoot_" + std::to_string(v + 1), ArrowShoot(v));
        add("Arrow/arrow_hit_" + std::to_string(v + 1), ArrowHit(v));
        add("Explosion/explosion_" + std::to_string(v + 1), Explosion(v));
        add("Firework/burst_" + std::to_string(v + 1), FireworkBurst(v));
    }
    add("Firework/launch", FireworkLaunch());
    add("Vehicle/engine", Engine());
    add("Vehicle/rocket", Rocket());
    add("Vehicle/wheels", Wheels());
    for (int v = 0; v < 3; ++v) add("Vehicle/crash_" + std::to_string(v + 1), Crash(v));
    const char* materials[] = {"wood", "metal", "rubber"};
    for (int m = 0; m < 3; ++m)
        for (int v = 0; v < 2; ++v) add("Prop/" + std::string(materials[m]) + "_" + std::to_string(v + 1), PropHit(m, v));
    for (int v = 0; v < 2; ++v) {
        add("Prop/brick_" + std::to_string(v + 1), MasonryHit(false, v));
        add("Prop/cinder_" + std::to_string(v + 1), MasonryHit(true, v));
    }
    add("Hazard/whirr", Whirr());
    add("Ui/click", Click(0));
    add("Ui/click_soft", Click(1));
    add("Ui/toggle", Click(2));
    return clips;
}

}  // namespace soundgen
