// Music loops: a small sequencer with a drum kit, bass, pads, plucks, a lead and bells.
// Every note is rendered on its own and added into a circular buffer the length of the
// loop, so tails that run past the end ring on at the start and the loop has no seam;
// the reverb runs over the loop three times for the same reason.

#include <algorithm>
#include <functional>

#include "tools/sound_gen/recipes.h"

namespace soundgen {
namespace {

using Kind = Biquad::Kind;

// ---- instruments: each renders one note -------------------------------------------

Buffer Kick(double velocity, Rng& rng) {
    // The phase is summed sample by sample because the pitch moves. It starts at 46 + 120 = 166
    // Hz, is near 90 Hz after 35 ms and settles towards 46 Hz; computing sin(TwoPi * f * t) from
    // the falling f would bend the pitch wrongly.
    Buffer b(Samples(0.45));
    double phase = 0.0;
    OnePole click(3000);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        double f = 46 + 120 * std::exp(-t / 0.035);
        phase += TwoPi * f / SampleRate;
        // The noise is drawn for the whole length of the buffer, long after the 3 ms click has
        // died, so a kick takes the same number of draws from the song's random stream at any
        // velocity.
        b[i] = float((std::sin(phase) * AttackDecay(t, 0.001, 0.17) + click.Process(rng.Noise()) * Decay(t, 0.003) * 0.4) *
                     velocity);
    }
    return b;
}

Buffer Snare(double velocity, Rng& rng) {
    Buffer b(Samples(0.3));
    Biquad band(Kind::BandPass, 3200, 0.6), high(Kind::HighPass, 1500, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // One draw feeds both filters, so the two bands of the rattle stay correlated. A second
        // draw here would also shift the random stream for the notes rendered after this one.
        float noise = rng.Noise();
        // The two tones have fixed pitches, so their phase can come straight from t, unlike the
        // gliding kick.
        double tone = (std::sin(TwoPi * 185 * t) + 0.5 * std::sin(TwoPi * 330 * t)) * Decay(t, 0.045);
        double rattle = (band.Process(noise) * 1.2 + high.Process(noise) * 0.5) * AttackDecay(t, 0.001, 0.065);
        b[i] = float((0.45 * tone + rattle) * velocity);
    }
    return b;
}

Buffer Hat(double velocity, bool open, Rng& rng) {
    // The buffer has to outlast the decay: the open hat gets 0.35 s for a 0.12 s time constant,
    // the closed one 0.08 s for 0.018 s.
    Buffer b(Samples(open ? 0.35 : 0.08));
    Biquad high(Kind::HighPass, 7000, 0.7), sheen(Kind::BandPass, 9500, 1.5);
    double tau = open ? 0.12 : 0.018;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        float noise = rng.Noise();
        b[i] = float((high.Process(noise) * 0.6 + sheen.Process(noise) * 0.5) * AttackDecay(t, 0.0008, tau) * velocity);
    }
    return b;
}

Buffer Shaker(double velocity, Rng& rng) {
    Buffer b(Samples(0.09));
    Biquad high(Kind::HighPass, 5000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The 12 ms attack is what sets this apart from the hats, which rise in under 1 ms: the
        // noise swells instead of striking.
        b[i] = float(high.Process(rng.Noise()) * AttackDecay(t, 0.012, 0.025) * velocity * 0.7);
    }
    return b;
}

/// Sustain-release envelope for held notes: attack, a decay to `sustain`, release after `length`.
double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
    double level;
    // An attack of 0 skips the ramp and starts at full level. `decay` must be above zero, since it
    // divides below.
    if (t < attack)
        level = t / attack;
    else
        level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    // The release multiplies whatever level the note has reached, so a note shorter than its
    // attack fades from there without a jump. It is a straight line to zero at length + release,
    // and the max() holds it there. Callers render at least that long: Bass releases over 0.05 s
    // and allots 0.06 s.
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
    return level;
}

Buffer Bass(double frequency, double length, double velocity, double brightness) {
    Buffer b(Samples(length + 0.06));
    BlepOscillator saw(BlepOscillator::Shape::Saw);
    Biquad filter;
    double sub = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The cutoff is refreshed once per 16 samples, about 0.7 ms, which saves recomputing the
        // filter for a slow sweep. Sample 0 qualifies, so the filter is set before its first use.
        // With brightness 0.25 the cutoff starts at 220 + 425 = 645 Hz and falls towards 220.
        if (i % 16 == 0) filter.Set(Kind::LowPass, 220 + brightness * 1700 * std::exp(-t / 0.09), 1.3);
        // Half the frequency puts this sine an octave below the saw. It bypasses the filter, so
        // the low end stays steady while the cutoff closes.
        sub += TwoPi * frequency * 0.5 / SampleRate;
        double x = filter.Process(saw.Next(frequency)) * 0.8 + std::sin(sub) * 0.45;
        b[i] = float(x * Adsr(t, length, 0.004, 0.2, 0.75, 0.05) * velocity);
    }
    return b;
}

Buffer Pad(double frequency, double length, double velocity) {
    Buffer b(Samples(length + 0.7));
    BlepOscillator a(BlepOscillator::Shape::Saw, 0.0), c(BlepOscillator::Shape::Saw, 0.33), d(BlepOscillator::Shape::Saw, 0.66);
    Biquad filter(Kind::LowPass, 1300, 0.7);
    OnePole warm(2400);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The slight detuning makes the three saws beat against one another: at 440 Hz the outer
        // two are about 1.8 Hz above and 1.5 Hz below the first. The 0.22 further down makes room
        // for their sum.
        double x = a.Next(frequency) + c.Next(frequency * 1.004) + d.Next(frequency * 0.9965);
        b[i] = float(warm.Process(filter.Process(float(x))) * Adsr(t, length, 0.35, 1.0, 0.85, 0.65) * velocity * 0.22);
    }
    return b;
}

Buffer Pluck(double frequency, double length, double velocity, Rng& rng) {
    Buffer b = PluckedString(frequency, length + 0.8, 0.55, 0.45, rng);
    OnePole tone(3500);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The string may still be sounding when its buffer ends, so the last 0.3 s, from length +
        // 0.5 to length + 0.8, fades in a straight line to zero to avoid a click.
        b[i] = float(tone.Process(b[i]) * velocity * (t > length + 0.5 ? std::max(0.0, 1.0 - (t - length - 0.5) / 0.3) : 1.0));
    }
    return b;
}

Buffer Lead(double frequency, double length, double velocity, double width) {
    Buffer b(Samples(length + 0.1));
    BlepOscillator pulse(BlepOscillator::Shape::Pulse), saw(BlepOscillator::Shape::Saw, 0.5);
    Biquad filter(Kind::LowPass, 3600, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // Vibrato waits 0.15 s, then grows over 0.2 s to a depth of 0.6 percent. Long notes sing,
        // while short ones stay plain: a half-beat note in GameLoop3 lasts about 0.13 s and is
        // released before it begins.
        double vibrato = 1.0 + 0.006 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(TwoPi * 5.5 * t);
        double f = frequency * vibrato;
        double x = pulse.Next(f, width) * 0.7 + saw.Next(f * 1.003) * 0.3;
        b[i] = float(filter.Process(float(x)) * Adsr(t, length, 0.008, 0.12, 0.7, 0.08) * velocity * 0.5);
    }
    return b;
}

/// FM bell: bright at the strike, mellowing as it rings.
Buffer Bell(double frequency, double velocity, double ratio = 3.5) {
    Buffer b(Samples(1.4));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The modulation index sets the brightness. It fades with a 0.25 s time constant, faster
        // than the 0.45 s of the level, so the overtones go first. A whole-number ratio such as
        // 2.0 keeps them harmonic; the default 3.5 puts some between the harmonics, which sounds
        // more metallic.
        double index = 2.6 * std::exp(-t / 0.25);
        double x = std::sin(TwoPi * frequency * t + index * std::sin(TwoPi * frequency * ratio * t));
        b[i] = float(x * AttackDecay(t, 0.002, 0.45) * velocity * 0.45);
    }
    return b;
}

/// A funky clavinet-like stab: a narrow pulse through a quick filter blip.
Buffer Stab(double frequency, double length, double velocity) {
    Buffer b(Samples(length + 0.05));
    BlepOscillator pulse(BlepOscillator::Shape::Pulse);
    Biquad filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / SampleRate;
        // The band centre drops from 3400 Hz towards 900 Hz with a 40 ms time constant, updated in
        // steps of 16 samples as in Bass.
        if (i % 16 == 0) filter.Set(Kind::BandPass, 900 + 2500 * std::exp(-t / 0.04), 1.5);
        b[i] = float(filter.Process(pulse.Next(frequency, 0.2)) * Adsr(t, length, 0.002, 0.05, 0.4, 0.03) * velocity * 0.9);
    }
    return b;
}

// ---- the sequencer ------------------------------------------------------------------

/// A loop being written: notes are placed by beat.
class Song {
public:
    // Bars are four beats long. At 92 bpm, 8 bars make 32 * 60 / 92 = 20.9 s. The length is fixed
    // here, and later notes wrap into it instead of extending it.
    Song(double bpm, int bars, uint32_t seed)
        : _beat(60.0 / bpm), _loop(Samples(bars * 4 * 60.0 / bpm)), _rng(seed) {}

    double BeatSeconds() const { return _beat; }
    // Returned by reference so that instrument noise and the jitter in Add share one stream.
    // Adding, removing or reordering a note that draws from it therefore changes the noise and
    // timing of those that follow in the same song.
    Rng& Random() { return _rng; }
    /// Adds `note` (rendered for its length in seconds) at `beat`, with a little
    /// random timing and level so the parts breathe.
    void Add(Buffer note, double beat, double gain, bool humanise = true) {
        // Up to 4 ms either way, about 88 samples. With `humanise` off nothing is drawn, so such
        // notes leave the random stream untouched.
        double jitter = humanise ? _rng.Range(-0.004, 0.004) : 0.0;
        // A note on beat 0 with negative jitter would give a negative time, which must not be
        // converted to size_t, so it is held at sample 0. The 0.5 rounds to the nearest sample:
        // beat 1 at 92 bpm without jitter is sample 14380.
        size_t at = size_t(std::max(0.0, beat * _beat + jitter) * SampleRate + 0.5);
        MixWrapped(_loop, note, at, gain * (humanise ? _rng.Range(0.92, 1.0) : 1.0));
    }
    /// The finished loop: a touch of reverb, gentle saturation and a common level.
    Buffer Master(double reverbMix) {
        Buffer wet = Reverb(_loop);
        Buffer out(_loop.size());
        Biquad dc(Kind::HighPass, 25, 0.7);
        for (int pass = 0; pass < 3; ++pass)  // around the loop, so the filter leaves no seam
            for (size_t i = 0; i < out.size(); ++i) out[i] = dc.Process(float(_loop[i] + wet[i] * reverbMix));
        // Levelling before Saturate makes the amount of drive independent of how many parts were
        // mixed. Saturation changes the level again, hence the second call, which sets the final
        // one.
        Normalize(out, 1.2);
        for (float& v : out) v = Saturate(v);
        Normalize(out, 0.85);
        return out;
    }

private:
    /// A small Schroeder room (four combs, two all-passes), run around the loop.
    static Buffer Reverb(const Buffer& dry) {
        // The lengths are halved below: 1116 becomes 558 samples, about 25 ms at this sample rate.
        // They differ so that the echoes of the four combs spread out instead of landing together.
        const size_t combs[] = {1116, 1188, 1277, 1356}, allpasses[] = {556, 441};
        std::vector<std::vector<float>> combLines, allLines;
        for (size_t n : combs) combLines.emplace_back(n / 2, 0.0f);
        for (size_t n : allpasses) allLines.emplace_back(n / 2, 0.0f);
        // Positions, damping and delay lines live outside the pass loop, so echoes from the end of
        // one pass sound at the start of the next. `out` is overwritten on each pass and the last
        // one is kept. Echoes drop to about a thousandth within a second, well inside a loop, so
        // the result has settled by then.
        std::vector<size_t> combAt(4, 0), allAt(2, 0);
        std::vector<float> damp(4, 0.0f);
        Buffer out(dry.size());
        for (int pass = 0; pass < 3; ++pass) {
            for (size_t i = 0; i < dry.size(); ++i) {
                // The input is scaled down because feedback builds up: with a gain of 0.8, a
                // steady low signal can grow to 1 / (1 - 0.8) = 5 times its level in each comb.
                float x = dry[i] * 0.3f, sum = 0.0f;
                for (size_t c = 0; c < 4; ++c) {
                    // The slot is read before it is overwritten, so y is what was stored one full
                    // line length ago.
                    float y = combLines[c][combAt[c]];
                    // Smoothing inside the feedback path makes high frequencies die sooner than
                    // low ones. The 0.8 on the next line must stay below 1 or the echoes would
                    // grow.
                    damp[c] = y * 0.6f + damp[c] * 0.4f;
                    combLines[c][combAt[c]] = x + damp[c] * 0.8f;
                    combAt[c] = (combAt[c] + 1) % combLines[c].size();
                    sum += y;
                }
                for (size_t a = 0; a < 2; ++a) {
                    float buffered = allLines[a][allAt[a]];
                    float y = -sum + buffered;
                    allLines[a][allAt[a]] = sum + buffered * 0.5f;
                    allAt[a] = (allAt[a] + 1) % allLines[a].size();
                    // The result becomes the input of the next stage, so the two all-passes run in
                    // series, whereas the combs run in parallel.
                    sum = y;
                }
                out[i] = sum;
            }
        }
        return out;
    }

    double _beat;
    Buffer _loop;
    Rng _rng;
};

/// A chord: MIDI notes.
using Chord = std::vector<int>;
/// A melody note: beat within the bar, length in beats, MIDI note.
struct Note {
    // Both are in beats. A voice that needs seconds multiplies by the song's beat, and the Bell
    // voices ignore `length`.
    double beat, length;
    int pitch;
};
using Bar = std::vector<Note>;

// The index in `bars` sets the position: a note at beat 1.5 of bar 2 lands on beat 9.5 of the
// loop. Beats without a note are rests. `voice` renders before Add draws its jitter, so the order
// of the notes matters to the random stream.
void AddMelody(Song& song, const std::vector<Bar>& bars, const std::function<Buffer(const Note&)>& voice, double gain) {
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (const Note& n : bars[bar]) song.Add(voice(n), bar * 4.0 + n.beat, gain);
}

// ---- the loops ----------------------------------------------------------------------

/// The menu: calm, A minor, a plucked arpeggio under a bell tune.
Buffer MenuLoop() {
    Song song(92, 8, 2000);
    double beat = song.BeatSeconds();
    // One chord per bar, so there must be at least as many as bars. The lowest note comes first
    // because the bass takes its root from c[0]. The closing E major pulls back to the A minor at
    // the start of the loop.
    const std::vector<Chord> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                                       {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[size_t(bar)];
        // Not humanised, so the chord notes enter together. Each is held until 0.2 s before the
        // bar ends and releases over 0.65 s, overlapping the next chord by 0.45 s; the last bar's
        // tail wraps onto the first.
        for (int note : c) song.Add(Pad(Midi(note + 12), 4 * beat - 0.2, 0.7), bar * 4.0, 0.8, false);
        int root = c[0] - 12;
        song.Add(Bass(Midi(root), 1.9 * beat, 0.7, 0.25), bar * 4.0, 0.8);
        song.Add(Bass(Midi(root), 0.9 * beat, 0.6, 0.25), bar * 4.0 + 2.0, 0.8);
        song.Add(Bass(Midi(root + 7), 0.9 * beat, 0.6, 0.25), bar * 4.0 + 3.0, 0.8);
        const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            // `order` picks chord notes, raised an octave, and step 5 jumps one octave more. For
            // {57, 60, 64} the bar runs 69, 72, 76, 72, 69, 88, 72, 76.
            int note = c[size_t(order[step])] + 12 + (step == 5 ? 12 : 0);
            song.Add(Pluck(Midi(note), 0.4 * beat, 0.6, song.Random()), bar * 4.0 + step * 0.5, 0.45);
        }
        song.Add(Kick(0.7, song.Random()), bar * 4.0, 0.55);
        song.Add(Kick(0.5, song.Random()), bar * 4.0 + 2.5, 0.5);
        for (int step = 0; step < 8; ++step) song.Add(Shaker(step % 2 ? 0.5 : 0.3, song.Random()), bar * 4.0 + step * 0.5, 0.5);
        // A soft snare on the last beat joins in the second half, so the eight bars don't sound
        // like four played twice.
        if (bar >= 4) song.Add(Snare(0.4, song.Random()), bar * 4.0 + 3.0, 0.35);
    }
    const std::vector<Bar> tune = {
        {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71}},
        {{0, 2, 69}, {2, 1, 72}, {3, 1, 69}},
        {{0, 1.5, 67}, {1.5, 0.5, 69}, {2, 1, 72}, {3, 1, 76}},
        {{0, 3, 74}, {3, 1, 71}},
        {{0, 1, 76}, {1, 1, 81}, {2, 1, 79}, {3, 1, 76}},
        {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 72}},
        {{0, 1, 74}, {1, 1, 77}, {2, 1, 76}, {3, 1, 74}},
        {{0, 2, 71}, {2, 1, 68}},
    };
    // The bell rings for its full 1.4 s, a little over two beats here, so neighbouring notes
    // overlap.
    AddMelody(song, tune, [](const Note& n) { return Bell(Midi(n.pitch), 0.8); }, 0.55);
    return song.Master(0.35);
}

/// Game track 1: driving, E minor, four on the floor with a pulse-wave hook.
Buffer GameLoop1() {
    Song song(126, 8, 2100);
    double beat = song.BeatSeconds();
    const std::vector<Chord> chords = {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57},
                                       {52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[size_t(bar)];
        for (int note : c) song.Add(Pad(Midi(note + 12), 4 * beat - 0.1, 0.5), bar * 4.0, 0.6, false);
        int root = c[0] - 12;
        for (int step = 0; step < 8; ++step) {
            // The fourth and eighth steps jump an octave: over the first chord the bass plays 40,
            // 40, 40, 52, twice.
            int note = root + (step == 3 || step == 7 ? 12 : 0);
            song.Add(Bass(Midi(note), 0.42 * beat, 0.8, 0.7), bar * 4.0 + step * 0.5, 0.75);
        }
        for (int q = 0; q < 4; ++q) song.Add(Kick(1.0, song.Random()), bar * 4.0 + q, 0.8);
        song.Add(Snare(0.9, song.Random()), bar * 4.0 + 1, 0.6);
        song.Add(Snare(0.9, song.Random()), bar * 4.0 + 3, 0.6);
        for (int step = 0; step < 8; ++step) {
            // The open hat starts half a beat before the bar line and rings about 0.11 s past it,
            // leading into the next bar.
            bool open = step == 7;
            song.Add(Hat(step % 2 ? 0.8 : 0.5, open, song.Random()), bar * 4.0 + step * 0.5, 0.4);
        }
    }
    const std::vector<Bar> hook = {
        {{0, .5, 71}, {.5, .5, 76}, {1, .5, 79}, {1.5, .5, 78}, {2, 1, 76}, {3, 1, 71}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 79}, {2, .5, 76}, {2.5, .5, 72}, {3, 1, 76}},
        {{0, .5, 74}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 81}, {2.5, .5, 79}, {3, 1, 74}},
        {{0, 1.5, 78}, {1.5, .5, 76}, {2, 1, 74}, {3, 1, 69}},
        {{0, .5, 71}, {.5, .5, 76}, {1, .5, 79}, {1.5, .5, 81}, {2, 1, 83}, {3, 1, 79}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 79}, {2, .5, 84}, {2.5, .5, 83}, {3, 1, 79}},
        {{0, .5, 74}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 81}, {2.5, .5, 79}, {3, 1, 78}},
        {{0, 1, 78}, {1, 1, 81}, {2, 1, 78}, {3, 1, 74}},
    };
    // `beat` turns the note's length into seconds, and 0.9 of it is held so that repeated pitches
    // are struck anew.
    AddMelody(song, hook, [beat](const Note& n) { return Lead(Midi(n.pitch), n.length * beat * 0.9, 0.8, 0.3); }, 0.5);
    return song.Master(0.2);
}

/// Game track 2: funky, D dorian, syncopated bass and clav stabs.
Buffer GameLoop2() {
    Song song(108, 8, 2200);
    double beat = song.BeatSeconds();
    const std::vector<Chord> chords = {{50, 53, 57, 60}, {55, 59, 62, 65}, {50, 53, 57, 60}, {55, 59, 62, 65},
                                       {46, 50, 53, 57}, {48, 52, 55, 60}, {50, 53, 57, 60}, {45, 49, 52, 55}};
    // Three parallel arrays, one entry per bass note, so they must keep the same length as the
    // count in the loop below. In the first bar the root is 38, and the line goes 38, 50, 38, 45,
    // 48, 50.
    const double bassBeats[] = {0, 0.75, 1.5, 2.5, 2.75, 3.5};
    const int bassOffsets[] = {0, 12, 0, 7, 10, 12};
    const double bassLengths[] = {0.6, 0.2, 0.8, 0.2, 0.6, 0.4};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[size_t(bar)];
        int root = c[0] - 12;
        for (int k = 0; k < 6; ++k)
            song.Add(Bass(Midi(root + bassOffsets[k]), bassLengths[k] * beat, 0.9, 0.9), bar * 4.0 + bassBeats[k], 0.75);
        // Four strikes of a four-note chord put 16 stabs in a bar, hence the low gain. Being
        // humanised, the notes of a chord spread by a few milliseconds, like a strum.
        for (double at : {0.5, 1.75, 2.5, 3.75})
            for (int note : c) song.Add(Stab(Midi(note + 12), 0.2 * beat, 0.6), bar * 4.0 + at, 0.22);
        // These beats are also in bassBeats, so the kick lands with the bass.
        for (double at : {0.0, 0.75, 2.5}) song.Add(Kick(1.0, song.Random()), bar * 4.0 + at, 0.8);
        song.Add(Snare(1.0, song.Random()), bar * 4.0 + 1, 0.6);
        song.Add(Snare(1.0, song.Random()), bar * 4.0 + 3, 0.6);
        song.Add(Snare(0.3, song.Random()), bar * 4.0 + 3.75, 0.4);
        // Sixteenth notes, with the accent halfway between beats: 0.5, 1.5, 2.5 and 3.5.
        for (int step = 0; step < 16; ++step)
            song.Add(Hat(step % 4 == 2 ? 0.9 : 0.45, false, song.Random()), bar * 4.0 + step * 0.25, 0.35);
    }
    const std::vector<Bar> riff = {
        {{0.5, 0.5, 74}, {1, 0.5, 77}, {1.5, 1, 79}, {3, 0.5, 81}},
        {{0, 1, 79}, {1.5, 0.5, 77}, {2, 1.5, 74}},
        {{0.5, 0.5, 74}, {1, 0.5, 77}, {1.5, 1, 79}, {3, 0.5, 84}},
        {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 2, 79}},
        {{0, 1, 77}, {1, 1, 74}, {2, 0.5, 72}, {2.5, 1.5, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}},
        {{0.5, 0.5, 74}, {1, 0.5, 77}, {1.5, 1, 81}, {3, 0.5, 79}},
        {{0, 1.5, 76}, {1.5, 0.5, 73}, {2, 2, 69}},
    };
    AddMelody(song, riff, [](const Note& n) { return Bell(Midi(n.pitch), 0.8, 2.0); }, 0.5);
    return song.Master(0.25);
}

/// Game track 3: bouncy, F major, oom-pah bass and a chirpy square lead.
Buffer GameLoop3() {
    Song song(140, 8, 2300);
    double beat = song.BeatSeconds();
    const std::vector<Chord> chords = {{53, 57, 60}, {58, 62, 65}, {48, 52, 55}, {53, 57, 60},
                                       {53, 57, 60}, {58, 62, 65}, {48, 52, 55, 58}, {53, 57, 60}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[size_t(bar)];
        // Two octaves below the chord, where the other loops drop one, because these chords are
        // also played at their written pitch by the off-beat leads. The first root is 53 - 24 =
        // 29, answered by its fifth, 36.
        int root = c[0] - 24;
        song.Add(Bass(Midi(root), 0.8 * beat, 0.9, 0.5), bar * 4.0, 0.8);
        song.Add(Bass(Midi(root + 7), 0.8 * beat, 0.8, 0.5), bar * 4.0 + 2, 0.8);
        for (double at : {1.0, 3.0})
            for (int note : c) song.Add(Lead(Midi(note), 0.35 * beat, 0.5, 0.5), bar * 4.0 + at, 0.25);
        song.Add(Kick(0.9, song.Random()), bar * 4.0, 0.7);
        song.Add(Kick(0.8, song.Random()), bar * 4.0 + 2, 0.7);
        song.Add(Snare(0.8, song.Random()), bar * 4.0 + 1, 0.5);
        song.Add(Snare(0.8, song.Random()), bar * 4.0 + 3, 0.5);
        for (int step = 0; step < 8; ++step) song.Add(Hat(0.5, false, song.Random()), bar * 4.0 + step * 0.5, 0.3);
    }
    const std::vector<Bar> tune = {
        {{0, .5, 72}, {.5, .5, 77}, {1, .5, 81}, {1.5, .5, 77}, {2, .5, 72}, {2.5, .5, 77}, {3, 1, 81}},
        {{0, .5, 82}, {.5, .5, 81}, {1, .5, 79}, {1.5, .5, 77}, {2, 1, 74}, {3, 1, 77}},
        {{0, .5, 76}, {.5, .5, 79}, {1, .5, 84}, {1.5, .5, 79}, {2, .5, 76}, {2.5, .5, 79}, {3, 1, 84}},
        {{0, 1, 81}, {1, .5, 79}, {1.5, .5, 76}, {2, 2, 77}},
        {{0, .5, 72}, {.5, .5, 77}, {1, .5, 81}, {1.5, .5, 84}, {2, 1, 86}, {3, 1, 84}},
        {{0, .5, 82}, {.5, .5, 81}, {1, .5, 79}, {1.5, .5, 77}, {2, 1, 74}, {3, 1, 70}},
        {{0, .5, 72}, {.5, .5, 76}, {1, .5, 79}, {1.5, .5, 82}, {2, 1, 84}, {3, .5, 82}, {3.5, .5, 79}},
        {{0, 1, 77}, {1, 1, 81}, {2, 1, 77}},
    };
    AddMelody(song, tune, [beat](const Note& n) { return Lead(Midi(n.pitch), n.length * beat * 0.6, 0.8, 0.5); }, 0.45);
    // Doubles the lead quietly an octave higher. The jitter is drawn afresh, so the two parts
    // drift a few milliseconds apart.
    AddMelody(song, tune, [](const Note& n) { return Bell(Midi(n.pitch + 12), 0.5, 4.0); }, 0.15);
    return song.Master(0.2);
}

}  // namespace

// Each loop has its own Song and seed, so changing one leaves the samples of the others as they
// were. Paths carry no extension; main adds ".ogg" because the flag is true.
std::vector<GeneratedClip> MakeMusic() {
    return {
        {"Music/menu", MenuLoop(), true},
        {"Music/game_1", GameLoop1(), true},
        {"Music/game_2", GameLoop2(), true},
        {"Music/game_3", GameLoop3(), true},
    };
}

}  // namespace soundgen
