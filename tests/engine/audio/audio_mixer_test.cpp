// The mixing layer rendered into memory: resampling, glides, holds, voice bookkeeping,
// the pan of each voice, the cap on one clip's one-shots and the master limiter.

#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/audio/audio_test_support.h"

namespace {

using audiotest::LevelClip;
using audiotest::MaxStep;
using audiotest::Peak;
using audiotest::Rate;
using audiotest::SineClip;
using engine::AudioMixer;

// Renders one mono block and moves every sounding voice on by that many frames, so consecutive
// calls hear one continuous signal. Callers that read back() need at least one frame.
std::vector<float> RenderBlock(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames);
    mixer.Render(out);
    return out;
}

/// The largest step of a clip's own samples: with linear interpolation the output can
/// never step further than this times the playback rate, unless something jumps.
float ClipStep(const engine::AudioClip& clip) { return MaxStep(clip.Samples(), clip.Samples().front()); }

// The largest step is tracked over 400 blocks with a new random pitch before each one. The last
// sample of a block is carried into the next, so a jump exactly at a block boundary counts too.
// Two block sizes are tried because the pitch changes land at different places in the wave.
TEST(AudioMixerTest, PitchChangedEveryBlockLeavesNoDiscontinuity) {
    auto clip = SineClip(441.0, 1.0);  // 441 whole periods: loops cleanly
    for (size_t block : {size_t(64), size_t(512)}) {
        AudioMixer mixer(Rate);
        uint32_t source = mixer.CreateSource();
        mixer.Play(source, clip, 1.0f, true);
        // A fixed seed repeats the same pitches on each run, so a failure can be reproduced.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> pitch(0.25f, 2.0f);
        float previous = 0.0f, worst = 0.0f;
        double sumSquares = 0.0;
        for (int i = 0; i < 400; ++i) {
            // The settings go in the order volume, pitch, paused and, where given, pan.
            mixer.SetSource(source, {1.0f, pitch(random), false});
            auto out = RenderBlock(mixer, block);
            worst = std::max(worst, MaxStep(out, previous));
            previous = out.back();
            for (float v : out) sumSquares += double(v) * v;
        }
        // At 441 Hz and amplitude 0.5 the clip steps by at most about 0.5 x 2 pi x 0.01 = 0.031
        // per sample. Pitch 2 doubles that to about 0.063, and the last factor leaves room for
        // rounding.
        EXPECT_LE(worst, ClipStep(*clip) * 2.0f * 1.001f) << "block " << block;
        // Silence would pass the step check above. A sine of amplitude 0.5 has an RMS of about
        // 0.354, so 0.3 is only reached if it really sounds.
        EXPECT_GT(std::sqrt(sumSquares / (400.0 * block)), 0.3) << "the sine must actually play";
    }
}

// Volume may jump anywhere between 0 and 1 at a block's start, yet the output may only approach
// the new value in small ramp steps. The pitch stays at 1, so the clip's own slope is a fixed part
// of the bound.
TEST(AudioMixerTest, VolumeChangedEveryBlockGlidesWithoutClicks) {
    auto clip = SineClip(441.0, 1.0);
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    mixer.Play(source, clip, 1.0f, true);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> gain(0.0f, 1.0f);
    float previous = 0.0f, worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        mixer.SetSource(source, {gain(random), 1.0f, false});
        auto out = RenderBlock(mixer, 256);
        worst = std::max(worst, MaxStep(out, previous));
        previous = out.back();
    }
    // The wave's own slope plus at most one ramp step of the largest gain change.
    float rampStep = 0.5f / AudioMixer::RampFrames;
    EXPECT_LE(worst, ClipStep(*clip) + rampStep + 1e-4f);
}

TEST(AudioMixerTest, LoopWrapsWithoutSeamAndKeepsPlaying) {
    auto whole = SineClip(441.0, 1.0);
    AudioMixer mixer(Rate);
    uint32_t voice = mixer.Play(mixer.CreateSource(), whole, 1.0f, true);
    auto out = RenderBlock(mixer, size_t(Rate) * 3);
    // ClipStep measures the clip from its first sample to its last and so leaves out the seam. The
    // render crosses the seam, which must be no steeper than the rest of the wave.
    EXPECT_LE(MaxStep(out, 0.0f), ClipStep(*whole) * 1.001f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(mixer.Time(voice), 0.0, 1e-6);  // three whole turns of a 1 s loop
}

// Time counts seconds of the clip, not of output, so one second of rendering must advance it by
// exactly the pitch. For pitch 3 and a 22050 Hz clip, each output frame moves 3 x 22050 / 44100 =
// 1.5 samples; 44100 frames make 66150 samples, or 3 s. The clips last 4 s so that none runs out
// first.
TEST(AudioMixerTest, PlaybackSpeedFollowsPitchAndClipRate) {
    struct Case {
        float pitch;
        int clipRate;
    };
    for (Case c : {Case{0.2f, Rate}, Case{0.5f, Rate}, Case{1.0f, Rate}, Case{1.5f, 22050}, Case{3.0f, 22050}}) {
        AudioMixer mixer(Rate);
        uint32_t source = mixer.CreateSource({1.0f, c.pitch, false});
        uint32_t voice = mixer.Play(source, LevelClip(0.1f, size_t(c.clipRate) * 4, c.clipRate), 1.0f, false);
        RenderBlock(mixer, Rate);
        EXPECT_NEAR(mixer.Time(voice), c.pitch, 1e-6) << "pitch " << c.pitch << " clip rate " << c.clipRate;
    }
}

// Two constant levels, 0.5 and 0.25, make each voice readable from the sum: 0.75 means both sound,
// 0.25 means only the other one does.
TEST(AudioMixerTest, PitchZeroFadesToSilenceHoldsPlaceAndStallsNothingElse) {
    AudioMixer mixer(Rate);
    uint32_t held = mixer.CreateSource();
    uint32_t other = mixer.CreateSource();
    uint32_t heldVoice = mixer.Play(held, LevelClip(0.5f, Rate * 2), 1.0f, false);
    uint32_t otherVoice = mixer.Play(other, LevelClip(0.25f, Rate * 10), 1.0f, false);
    RenderBlock(mixer, 1000);

    mixer.SetSource(held, {1.0f, 0.0f, false});
    auto fade = RenderBlock(mixer, 1000);
    EXPECT_LE(MaxStep(fade, 0.75f), 0.5f / AudioMixer::RampFrames + 1e-5f) << "no step into the hold";
    // Read after the fade, since the position only has to stand still once the voice has gone
    // silent.
    double heldAt = mixer.Time(heldVoice);
    auto hold = RenderBlock(mixer, size_t(Rate) * 3);  // longer than the held clip's length
    for (float v : hold) ASSERT_FLOAT_EQ(v, 0.25f) << "only the other source sounds";
    EXPECT_DOUBLE_EQ(mixer.Time(heldVoice), heldAt);
    EXPECT_TRUE(mixer.IsPlaying(heldVoice));
    // The other voice has rendered 1000 + 1000 + 3 x 44100 frames, about 3.045 s of its 10 s clip.
    EXPECT_NEAR(mixer.Time(otherVoice), (2000.0 + 3.0 * Rate) / Rate, 1e-6) << "the other source went on";

    mixer.SetSource(held, {1.0f, 1.0f, false});
    auto resumed = RenderBlock(mixer, 1000);
    EXPECT_FLOAT_EQ(resumed.back(), 0.75f);
    EXPECT_GT(mixer.Time(heldVoice), heldAt);
}

// A volume of 0 must not stop the clock: the one-second clip reads 0.5 s halfway through and ends
// on time, with ten spare frames to get past its end.
TEST(AudioMixerTest, MutedVoiceIsSilentButKeepsTime) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource({0.0f, 1.0f, false});
    uint32_t voice = mixer.Play(source, LevelClip(0.5f, Rate), 1.0f, false);
    auto out = RenderBlock(mixer, Rate / 2);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_NEAR(mixer.Time(voice), 0.5, 1e-6);
    RenderBlock(mixer, Rate / 2 + 10);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// Stop acts on one voice and pause on its source, but both must ramp down from 0.8 and be silent
// from frame RampFrames on. They differ afterwards: a stopped voice is dropped, while a paused one
// still counts as playing and keeps its slot.
TEST(AudioMixerTest, StopAndPauseFadeOutInsteadOfCutting) {
    for (bool pause : {false, true}) {
        AudioMixer mixer(Rate);
        uint32_t source = mixer.CreateSource();
        uint32_t voice = mixer.Play(source, LevelClip(0.8f, Rate * 2), 1.0f, false);
        RenderBlock(mixer, 500);
        if (pause)
            mixer.SetSource(source, {1.0f, 1.0f, true});
        else
            mixer.Stop(voice);
        auto out = RenderBlock(mixer, 1000);
        EXPECT_LE(MaxStep(out, 0.8f), 0.8f / AudioMixer::RampFrames + 1e-5f);
        EXPECT_EQ(Peak(out, AudioMixer::RampFrames), 0.0f);
        EXPECT_EQ(mixer.IsPlaying(voice), pause);
        EXPECT_EQ(mixer.VoiceCount(), pause ? 1u : 0u);
        if (pause) {
            // Taken once the fade is over; 5000 more frames must not move it, and unpausing must
            // bring back the full level.
            double at = mixer.Time(voice);
            RenderBlock(mixer, 5000);
            EXPECT_DOUBLE_EQ(mixer.Time(voice), at);
            mixer.SetSource(source, {1.0f, 1.0f, false});
            EXPECT_FLOAT_EQ(RenderBlock(mixer, 1000).back(), 0.8f);
        }
    }
}

TEST(AudioMixerTest, OneShotRunsOutToSilenceAndIsDropped) {
    AudioMixer mixer(Rate);
    uint32_t voice = mixer.Play(mixer.CreateSource(), LevelClip(0.5f, 1000), 1.0f, false);
    auto out = RenderBlock(mixer, 1200);
    // Index 998 is the last sample that still has a successor in the clip. Frame 999 is left
    // unchecked, and silence is required from 1000 on.
    EXPECT_FLOAT_EQ(out[998], 0.5f);
    EXPECT_EQ(Peak(out, 1000), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

// The loop plus MaxVoices one-shots is one voice too many, so exactly one has to go. The loop is
// the oldest of all, which shows that age alone does not decide.
TEST(AudioMixerTest, FullMixerReplacesTheOldestOneShotNotTheLoop) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    uint32_t loop = mixer.Play(source, LevelClip(0.1f, 100), 1.0f, true);
    std::vector<uint32_t> shots;
    // Each call makes a new clip object, so the cap on one clip's one-shots does not come into
    // play here.
    for (size_t i = 0; i < AudioMixer::MaxVoices; ++i) shots.push_back(mixer.Play(source, LevelClip(0.1f, Rate), 1.0f, false));
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::MaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(shots.front()));
    EXPECT_TRUE(mixer.IsPlaying(shots.back()));
}

// The voice stops counting as playing at once, although it is still heard while it fades. It is a
// loop, so only the fade can bring the voice count to 0. Play answers 0 when it refuses a source.
TEST(AudioMixerTest, DestroyedSourceFadesItsVoicesAndRefusesNewOnes) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    uint32_t voice = mixer.Play(source, LevelClip(0.5f, Rate), 1.0f, true);
    mixer.DestroySource(source);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Play(source, LevelClip(0.5f, Rate), 1.0f, false), 0u);
    auto out = RenderBlock(mixer, 500);
    // Nothing was rendered before the source was destroyed, so the fade has to begin at the full
    // 0.5; a voice that simply vanished would show as a step of 0.5.
    EXPECT_LE(MaxStep(out, 0.5f), 0.5f / AudioMixer::RampFrames + 1e-5f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixerTest, SourceSettingsAreSanitised) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource({std::nanf(""), -3.0f, false});
    uint32_t voice = mixer.Play(source, LevelClip(0.5f, Rate), 1.0f, false);
    auto out = RenderBlock(mixer, 200);
    EXPECT_EQ(Peak(out), 0.0f);  // NaN gain reads as 0, negative pitch as 0
    mixer.SetSource(source, {1.0f, 1e9f, false});
    RenderBlock(mixer, 1000);
    // The clip has 44100 samples and gets 1000 frames, so even the capped pitch must average above
    // 44 for it to run out here.
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "a huge pitch is capped, and the clip simply runs out";
}

// Frames are interleaved, left then right, so the buffer holds two floats per frame. This path
// includes the master limiter, whereas RenderBlock gives the plain mono sum.
std::vector<float> RenderStereo(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.RenderStereo(out);
    return out;
}

/// One side of interleaved stereo frames.
std::vector<float> Side(const std::vector<float>& stereo, int side) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + side];
    return out;
}

// The two pans are added and clamped to -1..1, then only the side turned away from is lowered. For
// 0.5 and -0.75 the sum is -0.25: the left keeps 0.4 and the right gets 0.4 x 0.75 = 0.3.
TEST(AudioMixerTest, PanSendsEachVoiceToItsSide) {
    struct Case {
        float sourcePan, voicePan, left, right;
    } cases[] = {
        {0.0f, 0.0f, 0.4f, 0.4f},   // centred: the full level on both sides
        {0.0f, -1.0f, 0.4f, 0.0f},  // hard left
        {0.0f, 1.0f, 0.0f, 0.4f},   // hard right
        {0.0f, 0.5f, 0.2f, 0.4f},   // half right: the left side at half
        {0.5f, -0.75f, 0.4f, 0.3f},  // the source's pan and the voice's add up
        {1.0f, 1.0f, 0.0f, 0.4f},   // and stop at the edge
    };
    for (const Case& c : cases) {
        AudioMixer mixer(Rate);
        uint32_t source = mixer.CreateSource({1.0f, 1.0f, false, c.sourcePan});
        mixer.Play(source, LevelClip(0.4f, Rate), 1.0f, false, c.voicePan);
        auto out = RenderStereo(mixer, 1000);
        // The last frame is read, after any glide towards the pan has ended.
        EXPECT_NEAR(out[2 * 999], c.left, 1e-6f) << c.sourcePan << " + " << c.voicePan;
        EXPECT_NEAR(out[2 * 999 + 1], c.right, 1e-6f) << c.sourcePan << " + " << c.voicePan;
    }
}

TEST(AudioMixerTest, PanMovesGlideWithoutClicks) {
    auto clip = SineClip(441.0, 1.0);
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    uint32_t voice = mixer.Play(source, clip, 1.0f, true);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> pan(-1.0f, 1.0f);
    float previousLeft = 0.0f, previousRight = 0.0f, worst = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // Odd rounds move the voice's pan and even ones the source's, so both ways of changing the
        // sum are tested. Each side is measured against its own last sample, as neighbours in the
        // interleaved buffer belong to different sides.
        if (i % 2) {
            mixer.SetPan(voice, pan(random));
        } else {
            mixer.SetSource(source, {1.0f, 1.0f, false, pan(random)});
        }
        auto out = RenderStereo(mixer, 256);
        worst = std::max({worst, MaxStep(Side(out, 0), previousLeft), MaxStep(Side(out, 1), previousRight)});
        previousLeft = out[out.size() - 2];
        previousRight = out.back();
    }
    // The wave's own slope plus one ramp step of the largest possible swing (0.5 x 2).
    EXPECT_LE(worst, ClipStep(*clip) + 1.0f * 0.5f / AudioMixer::RampFrames + 1e-4f);
    // Both pans are set to NaN because they add up: an old value left in either would keep the
    // sound off centre. The first 1000 frames are skipped to let the glide finish; the other 1000
    // hold ten whole periods.
    mixer.SetPan(voice, std::nanf(""));
    mixer.SetSource(source, {1.0f, 1.0f, false, std::nanf("")});
    auto settled = RenderStereo(mixer, 2000);
    EXPECT_NEAR(Peak(Side(settled, 0), 1000), Peak(Side(settled, 1), 1000), 1e-6f) << "NaN pans read as the centre";
}

// Ten hits of one clip compete for the cap, while a different clip and a loop of the same clip
// must neither count towards it nor be removed by it.
TEST(AudioMixerTest, OneClipPlaysAtMostItsCapOfOneShotsAtOnce) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    auto hit = LevelClip(0.01f, Rate);
    auto other = LevelClip(0.001f, Rate);
    std::vector<uint32_t> hits;
    for (int i = 0; i < 10; ++i) hits.push_back(mixer.Play(source, hit, 1.0f, false));
    mixer.Play(source, other, 1.0f, false);
    mixer.Play(source, hit, 1.0f, true);  // a loop of the same clip is not a hit
    auto out = RenderBlock(mixer, 1000);
    const size_t cap = AudioMixer::MaxVoicesPerClip;
    // The sum tells who still sounds: 0.01 for each hit within the cap, 0.001 for the other clip
    // and 0.01 for the loop.
    EXPECT_NEAR(out.back(), 0.01f * float(cap) + 0.001f + 0.01f, 1e-6f);
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(mixer.IsPlaying(hits[i]), i + cap >= hits.size()) << "the newest " << cap << " play on: " << i;
    EXPECT_EQ(mixer.VoiceCount(), cap + 2) << "the ones over the cap faded out and were dropped";
    EXPECT_LE(MaxStep(out, 0.0f), 0.01f * 10 + 0.011f) << "the first frame holds every start";
}

TEST(AudioMixerTest, LimiterKeepsAnyNumberOfLoudVoicesBelowFullScale) {
    struct Case {
        int voices;
        float scale;
    } cases[] = {{1, 1.0f}, {4, 1.0f}, {16, 2.0f}, {int(AudioMixer::MaxVoices), 10.0f}};
    for (const Case& c : cases) {
        AudioMixer mixer(Rate);
        uint32_t source = mixer.CreateSource();
        // Distinct clips, so that the cap on one clip lets every voice sound; each a
        // full-scale square wave of its own pitch, with some hard left and right.
        for (int v = 0; v < c.voices; ++v) {
            std::vector<float> wave(Rate / 2);
            const int period = 40 + 7 * v;
            // Integer division sets the half period: v = 0 flips every 20 samples, v = 1 every 47
            // / 2 = 23.
            for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i / (period / 2)) % 2 ? 1.0f : -1.0f;
            auto clip = std::make_shared<engine::AudioClip>(std::move(wave), Rate, "square");
            // Voices go left, right and centre in turn. They do not loop, but each clip is as long
            // as the render, so all sound to the end.
            mixer.Play(source, clip, c.scale, false, v % 3 == 0 ? -1.0f : v % 3 == 1 ? 1.0f : 0.0f);
        }
        auto out = RenderStereo(mixer, Rate / 2);
        // Peak runs over both interleaved sides, so neither may reach the ceiling. The check
        // against the knee rules out passing by turning the mix down too far.
        EXPECT_LT(Peak(out), engine::MasterLimiter::Ceiling) << c.voices << " voices";
        EXPECT_GT(Peak(out), engine::MasterLimiter::Knee) << c.voices << " voices: still loud";
    }
}

// Two mixers get the same voices, because rendering advances them and one mixer could not give the
// same stretch twice. One goes through the limiter, the other gives the bare sum.
TEST(AudioMixerTest, LimiterLeavesAQuietMixAsItIs) {
    AudioMixer mixer(Rate);
    uint32_t source = mixer.CreateSource();
    mixer.Play(source, SineClip(441.0, 1.0, 0.3f), 1.0f, true);
    mixer.Play(source, SineClip(660.0, 1.0, 0.15f), 1.0f, true);
    AudioMixer dry(Rate);
    uint32_t drySource = dry.CreateSource();
    dry.Play(drySource, SineClip(441.0, 1.0, 0.3f), 1.0f, true);
    dry.Play(drySource, SineClip(660.0, 1.0, 0.15f), 1.0f, true);
    auto limited = Side(RenderStereo(mixer, Rate / 4), 0);
    auto sum = RenderBlock(dry, Rate / 4);
    // The amplitudes add up to at most 0.45. If the sum rose above the knee, the limiter would be
    // entitled to change it and the exact comparison below would mean nothing.
    ASSERT_LE(Peak(sum), engine::MasterLimiter::Knee);
    for (size_t i = 0; i < sum.size(); ++i) ASSERT_EQ(limited[i], sum[i]) << i;
}

}  // namespace
