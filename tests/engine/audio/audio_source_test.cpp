// The AudioSource component on scene objects, with the mix rendered into memory.

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_types.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/tween/tween_targets.h"
#include "engine/tween/tweens.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using audiotest::LevelClip;
using audiotest::MaxStep;
using audiotest::MeasuredFrequency;
using audiotest::Peak;
using audiotest::Rate;
using audiotest::Render;
using audiotest::SineClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

/// What the game's sound components do: the pitch follows the time scale every frame.
class FollowTimeScale : public engine::Component {
public:
    float Pitch = 1.0f;

protected:
    // Needs an AudioSource on the same object, because the looked-up pointer is used unchecked.
    // Scale and Pitch multiply: time scale 0.2 with Pitch 1.5 gives a source pitch of 0.3.
    void OnFrame() override { Owner().GetComponent<AudioSource>()->SetPitch(engine::Time::TimeScale() * Pitch); }
};

class AudioSourceTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Manual output means audio moves on just when a test calls Render, so every frame count
        // below is exact.
        AudioSystem::SetOutput(engine::AudioOutput::Manual, Rate);
        engine::RegisterAudioTypes();
        audiotest::UseGameAssets();
        Fresh();
        // A voice left over from an earlier test would add to the mix and spoil the exact levels
        // compared below.
        ASSERT_EQ(AudioSystem::Mixer().VoiceCount(), 0u);
    }

    /// An empty world, and the voices of whatever came before faded out.
    static void Fresh() {
        ResetEngine();
        // Resetting the world leaves voices fading out, and a fade needs rendered frames to
        // finish, so the output is pulled and thrown away.
        Render(4096);
    }

    // The returned pointer belongs to an object in the world, so it must not be used after Fresh()
    // or another reset.
    static AudioSource* MakeSource(std::shared_ptr<engine::AudioClip> clip, bool loop = false) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLooping(loop);
        return source;
    }

    /// One game frame and its share of audio.
    static std::vector<float> Frame(size_t frames = Rate / 60) {
        // The step comes before the render so that a pitch or volume set by components and tweens
        // in this frame is heard in this frame's audio. The default share is 44100 / 60 = 735
        // frames.
        Step(1);
        return Render(frames);
    }
};

// Compares the pitch set on the source with the frequency really heard. At scale 0.2 the 441 Hz
// sine should measure 441 * 1.5 * 0.2 = 132.3 Hz.
TEST_F(AudioSourceTest, PitchFollowsTheTimeScale) {
    for (float scale : {1.0f, 0.5f, 0.2f}) {
        Fresh();
        auto* source = MakeSource(SineClip(441.0, 1.0), true);
        source->Owner().AddComponent<FollowTimeScale>()->Pitch = 1.5f;
        source->Play();
        engine::Time::SetTimeScale(scale);
        Frame();
        EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f * scale);
        // Discards the frames in which the mixer still ramps to the new settings; they would
        // distort the measured frequency.
        Render(AudioMixer::RampFrames);
        EXPECT_NEAR(MeasuredFrequency(Render(Rate)), 441.0 * 1.5 * scale, 0.5) << "time scale " << scale;
        source->Stop();
    }
}

TEST_F(AudioSourceTest, TimeScaleSlidingEveryFrameBendsTheSoundSmoothly) {
    auto clip = SineClip(441.0, 1.0);
    auto* source = MakeSource(clip, true);
    source->Owner().AddComponent<FollowTimeScale>();
    source->Play();
    // The last sample of each block is carried into the next MaxStep call, so a click on the seam
    // between two frames is measured as well.
    float previous = Frame().back();
    float worst = 0.0f;
    for (int frame = 0; frame <= 60; ++frame) {  // slow motion and back, a new pitch every frame
        // The scale runs from 1.0 at frame 0 through 0.6 at frame 15 to 0.2 at frame 30, then back
        // to 1.0 at frame 60.
        engine::Time::SetTimeScale(0.2f + 0.8f * std::abs(1.0f - frame / 30.0f));
        auto out = Frame();
        worst = std::max(worst, MaxStep(out, previous));
        previous = out.back();
    }
    // The pitch never exceeds 1 here, so the bent sine may not step further than the clip itself
    // does, about 0.5 * 2 * Pi * 441 / 44100 = 0.031. The factor leaves 0.1 % for rounding.
    EXPECT_LE(worst, MaxStep(clip->Samples(), 0.0f) * 1.001f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PitchZeroIsSilentWithoutStallingAnything) {
    // The two levels differ so that the mix shows who is sounding: 0.75 with both, 0.25 with the
    // second source alone.
    auto* paused = MakeSource(LevelClip(0.5f, Rate / 4));
    auto* other = MakeSource(LevelClip(0.25f, Rate * 4));
    paused->Owner().AddComponent<FollowTimeScale>();
    paused->Play();
    other->Play();
    Frame(1000);
    engine::Time::SetTimeScale(0.0f);
    Frame(AudioMixer::RampFrames);
    // Read after the ramp to pitch 0 has been rendered, since the position may still move during
    // it.
    double at = paused->GetTime();
    for (int i = 0; i < 60; ++i) {
        auto out = Frame();
        // Exactly 0.25 proves that the held clip adds nothing, not even its last level as a
        // constant offset. Sixty frames of 735 samples make one full second.
        for (float v : out) ASSERT_FLOAT_EQ(v, 0.25f);
    }
    EXPECT_TRUE(paused->IsPlaying()) << "held, not ended, though a second passed and the clip is a quarter second";
    EXPECT_DOUBLE_EQ(paused->GetTime(), at);
    EXPECT_GT(other->GetTime(), 1.0);
    EXPECT_GT(engine::Time::FrameCount(), 60);
    engine::Time::SetTimeScale(1.0f);
    // At least 1000 of the clip's 11025 frames were played before the pause, so rendering 11025
    // more runs past its end with some slack.
    Frame(Rate / 4);
    EXPECT_FALSE(paused->IsPlaying()) << "after the pause the clip runs out as usual";
}

TEST_F(AudioSourceTest, OneShotsOverlapALoopingSource) {
    // A constant level has no visible loop seam, so each expected value below is a plain sum of
    // levels times volumes. Reading the last sample of a block keeps clear of the ramps at its
    // start.
    auto* source = MakeSource(LevelClip(0.2f, 441), true);
    source->Play();
    EXPECT_FLOAT_EQ(Render(1000).back(), 0.2f);
    auto shot = LevelClip(0.3f, 2000);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_FLOAT_EQ(Render(1000).back(), 0.2f + 0.15f);
    source->PlayOneShot(shot, 2.0f);  // louder than the source's volume: hits above full speed
    // The first shot is now 1500 frames into its 2000 and the second 500. The next 1000 frames end
    // the first but leave the second at 1500.
    EXPECT_FLOAT_EQ(Render(500).back(), 0.2f + 0.15f + 0.6f);
    EXPECT_FLOAT_EQ(Render(1000).back(), 0.2f + 0.6f) << "the first one-shot has ended";
    EXPECT_FLOAT_EQ(Render(2000).back(), 0.2f) << "both have ended, the loop plays on";
    EXPECT_TRUE(source->IsPlaying());

    source->SetVolume(0.5f);  // one-shots share the source's volume
    source->PlayOneShot(shot, 1.0f);
    EXPECT_FLOAT_EQ(Render(1000).back(), 0.5f * (0.2f + 0.3f));
}

TEST_F(AudioSourceTest, PauseHoldsStopEndsAndPlayStartsOver) {
    auto* source = MakeSource(LevelClip(0.4f, Rate * 2));
    source->Play();
    source->PlayOneShot(LevelClip(0.1f, Rate * 2));
    Render(Rate / 2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    auto faded = Render(1000);
    // The first RampFrames samples are skipped because pausing fades out instead of cutting off.
    EXPECT_EQ(Peak(faded, AudioMixer::RampFrames), 0.0f) << "the clip and the one-shot both hold";
    double at = source->GetTime();
    Render(Rate);
    EXPECT_DOUBLE_EQ(source->GetTime(), at);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 0.4 from the clip plus 0.1 from the one-shot: both resume, not just the clip.
    EXPECT_FLOAT_EQ(Render(1000).back(), 0.5f);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0);
    EXPECT_EQ(Peak(Render(1000), AudioMixer::RampFrames), 0.0f);

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Render(Rate / 4);
    EXPECT_NEAR(source->GetTime(), 0.25, 1e-6) << "from the beginning";
    // A quarter second was already played, so two more seconds pass the end of the two-second
    // clip.
    Render(Rate * 2);
    EXPECT_FALSE(source->IsPlaying()) << "ended";
}

TEST_F(AudioSourceTest, VolumeZeroAndMuteAreSilentButKeepPlaying) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
    };
    for (Case c : {Case{"volume 0", 0.0f, false}, Case{"muted", 0.8f, true}}) {
        Fresh();
        auto* source = MakeSource(LevelClip(0.5f, Rate));
        source->SetVolume(c.volume);
        source->SetMuted(c.mute);
        source->Play();
        source->PlayOneShot(LevelClip(0.5f, Rate));
        // Measured from the very first sample, without skipping a ramp: volume and mute were set
        // before Play, so not even the start may leak through.
        EXPECT_EQ(Peak(Render(Rate / 2)), 0.0f) << c.what;
        EXPECT_TRUE(source->IsPlaying()) << c.what;
        EXPECT_NEAR(source->GetTime(), 0.5, 1e-6) << c.what << ": time goes on";
        source->SetVolume(1.0f);
        source->SetMuted(false);
        // 0.5 + 0.5 shows that the one-shot also kept running while silent. Half of each
        // one-second clip is left, enough for these 1000 frames.
        EXPECT_FLOAT_EQ(Render(1000).back(), 1.0f) << c.what;
        source->Stop();
    }
}

TEST_F(AudioSourceTest, VolumeIsClampedAndTweenableThroughVolumeControl) {
    auto* source = MakeSource(SineClip(441.0, 1.0), true);
    source->Play();
    engine::VolumeControl* control = source;
    control->SetVolume(1.7f);
    EXPECT_EQ(control->GetVolume(), 1.0f);
    control->SetVolume(-1.0f);
    // This also leaves the volume at 0, which is where the fade below starts.
    EXPECT_EQ(control->GetVolume(), 0.0f);

    // A music fade: the tween library drives the volume through VolumeControl, a new
    // value every frame, and the sound follows without a step.
    engine::Tweens::FadeVolume(control, 1.0f, 0.5f).SetEase(engine::Ease::Linear);
    float previous = Frame().back(), worst = 0.0f;
    // With the frame above this makes 33 frames, a little more than half a second at 60 a second,
    // so the fade has finished.
    for (int frame = 0; frame < 32; ++frame) {
        auto out = Frame();
        worst = std::max(worst, MaxStep(out, previous));
        previous = out.back();
    }
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    // The sine's own largest step, plus what the volume may add: a peak of 0.5 scaled across the
    // whole range from 0 to 1 within one ramp.
    EXPECT_LE(worst, MaxStep(source->GetClip()->Samples(), 0.0f) + 0.5f / AudioMixer::RampFrames);
    EXPECT_NEAR(Peak(Render(Rate / 10)), 0.5f, 0.01f);
}

TEST_F(AudioSourceTest, DisablingDestroyingOrResettingTheWorldSilencesTheSource) {
    auto* source = MakeSource(LevelClip(0.5f, 100), true);
    source->Play();
    source->PlayOneShot(LevelClip(0.5f, Rate));
    Render(100);
    // Disabling ends the looping clip and the one-shot together. Their voices are released once
    // the fade has been rendered, hence the count is checked after Render.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(Render(1000), AudioMixer::RampFrames), 0.0f);
    EXPECT_EQ(AudioSystem::Mixer().VoiceCount(), 0u);
    {
        audiotest::LogCapture log;
        source->Play();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "disabled or inactive"), 1);
        EXPECT_FALSE(source->IsPlaying());
    }
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());

    auto* other = MakeSource(LevelClip(0.5f, 100), true);
    other->Play();
    engine::World::Destroy(&other->Owner());
    Step(1);
    // The first source is still playing here, so the reset itself has to silence it. Neither
    // `source` nor `other` may be used from now on.
    engine::World::Get().Reset();
    Render(1000);
    EXPECT_EQ(AudioSystem::Mixer().VoiceCount(), 0u);

    // The audio system works on after the reset.
    auto* again = MakeSource(LevelClip(0.5f, 100), true);
    again->Play();
    EXPECT_FLOAT_EQ(Frame(1000).back(), 0.5f);
}

TEST_F(AudioSourceTest, SceneDataSetsTheSourceAndStartsIt) {
    const char* text = R"({"objects": [{"name": "engine", "components": [{"type": "AudioSource", "fields": {
        "Clip": "Sounds/Vehicle/engine", "Loop": true, "Volume": 0.5, "Pitch": 2, "PlayOnEnable": true}}]},
        {"name": "lost", "components": [{"type": "AudioSource", "fields": {"Clip": "Sounds/Nowhere/none"}}]}]})";
    engine::AudioClip::ClearCache();  // the missing clip's error is logged once per cache
    audiotest::LogCapture log;
    auto scene = engine::Template::ParseText(text, "test scene", nullptr);
    auto roots = scene->Instantiate();
    ASSERT_EQ(roots.size(), 2u);
    auto* source = roots[0]->GetComponent<AudioSource>();
    ASSERT_NE(source->GetClip(), nullptr);
    EXPECT_EQ(source->GetClip()->Name(), "Sounds/Vehicle/engine");
    EXPECT_TRUE(source->IsLooping());
    EXPECT_EQ(source->GetVolume(), 0.5f);
    // Nothing called Play: PlayOnEnable started the source during Instantiate.
    EXPECT_TRUE(source->IsPlaying());
    Render(Rate);
    EXPECT_NEAR(source->GetTime(), 0.0, 1e-6) << "a 1 s loop at pitch 2 has turned twice";

    auto* lost = roots[1]->GetComponent<AudioSource>();
    EXPECT_EQ(lost->GetClip(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sounds/Nowhere/none"), 1);
    // Playing a source whose clip failed to load must be harmless and leave it stopped.
    lost->Play();
    EXPECT_FALSE(lost->IsPlaying());

    // The way back: a template taken from the live object stores the clip as its resource name,
    // the same text the scene data used.
    auto copy = engine::Template::FromLive({roots[0]});
    auto* clip = copy->roots[0].components[0].FieldValue("Clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(*clip, "Sounds/Vehicle/engine");
}

}  // namespace
