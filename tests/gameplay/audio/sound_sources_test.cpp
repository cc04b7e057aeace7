// Sound sources: the Sound setting, pitch that follows the time scale, idle loops that
// fade away from the camera, random one-shots, hit sounds and engine pitch.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/audio/hit_audio.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/run/game.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/audio/sound_fixture.h"

namespace {

using audiotest::LevelClip;
using audiotest::MaxStep;
using audiotest::Peak;
using audiotest::Render;
using audiotest::SineClip;
using engine::Time;

// Checks the game's sound components on speaker objects whose mix is rendered into memory, so a
// test can measure what would be heard. Step runs the frame in which a component passes the time
// scale on to its source, and Render then yields the samples, so the tests step before they read a
// pitch or listen for its effect. Levels identify clips: a constant clip shows in the samples as
// its own level times the volume. Tests that loop over cases reset the engine, and where they
// listen also render the old sound away, before the next case.
class SoundSourcesTest : public soundtest::SoundTest {
protected:
    // App::Init comes first because the Sound setting lives in the device data that App hands out.
    static void SetSound(bool on) {
        App::Init();
        App::GetDeviceData()->Sound.SetValue(on);
    }
};

// With Sound off every kind of source is created muted and stays silent; switching the
// setting later changes only sources made afterwards.
TEST_F(SoundSourcesTest, TheSoundSettingMutesSourcesAsTheyAreMade) {
    const auto clip = LevelClip(0.5f, 44100);
    // The return type is spelled out because the branches yield pointers to different classes,
    // which a deduced type would reject.
    auto make = [&](int kind) -> TimeScaleDependedAudio* {
        switch (kind) {
            case 0: return Speaker<TimeScaleDependedAudio>(clip);
            case 1: return Speaker<RandomAudio>(clip);
            case 2: return Speaker<HitAudio>(clip);
            default: return Speaker<EngineAudio>(clip);
        }
    };
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        SetSound(false);
        TimeScaleDependedAudio* quiet = make(kind);
        EXPECT_TRUE(quiet->Source()->IsMuted());
        // Playing explicitly shows that the silence comes from the mute and not from a source that
        // was never started.
        quiet->Source()->Play();
        Step();
        EXPECT_EQ(Peak(Render(2048)), 0.0f);

        SetSound(true);
        EXPECT_TRUE(quiet->Source()->IsMuted()) << "a live source keeps its state";
        TimeScaleDependedAudio* loud = make(kind);
        EXPECT_FALSE(loud->Source()->IsMuted());
        SetSound(false);
        EXPECT_FALSE(loud->Source()->IsMuted());
        // Removes both speakers and renders their remains away, so the next kind's silence check
        // hears only its own source.
        ResetEngine();
        Render(4096);
    }
}

TEST_F(SoundSourcesTest, PitchIsTheTimeScaleTimesTheBasePitch) {
    // The product is not capped: a scale of 4 with a base pitch of 2 gives 8, and a time scale of
    // 0 stops the sound at pitch 0.
    const struct {
        float timeScale, pitch, expected;
    } cases[] = {{0.2f, 1.5f, 0.3f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.8f, 0.8f}, {10.0f, 1.0f, 10.0f}, {4.0f, 2.0f, 8.0f}};
    TimeScaleDependedAudio* sound = Speaker<TimeScaleDependedAudio>(SineClip(440, 1));
    for (const auto& c : cases) {
        sound->Pitch = c.pitch;
        Time::SetTimeScale(c.timeScale);
        Step();
        EXPECT_FLOAT_EQ(sound->Source()->GetPitch(), c.expected) << c.timeScale << " x " << c.pitch;
    }
}

TEST_F(SoundSourcesTest, IdleLoopsFadeWithTheirDistanceFromTheCamera) {
    auto* view = engine::GameObject::Create("camera");
    auto* camera = view->AddComponent<engine::Camera>();
    camera->Size = 5.0f;
    view->GetTransform().SetPosition({100, 50, -10});
    const float halfWidth = camera->Size * camera->Aspect();
    const struct {
        float dx, dy, fade;
    } cases[] = {
        {0, 0, 1.0f},                                                      // in the middle of the view
        {halfWidth, 0, 1.0f},                                              // at the edge of the screen
        {0, -2.0f * halfWidth, 0.5f},                                      // half way out, below
        {-TimeScaleDependedAudio::FadeOutWidths * halfWidth, 0, 0.0f},     // silent from here on
        {40.0f * halfWidth, 40.0f * halfWidth, 0.0f},
    };
    for (const auto& c : cases) {
        ResetEngine();
        Render(4096);
        auto* view = engine::GameObject::Create("camera");
        view->AddComponent<engine::Camera>()->Size = 5.0f;
        view->GetTransform().SetPosition({100, 50, -10});
        TimeScaleDependedAudio* hum = Speaker<TimeScaleDependedAudio>(LevelClip(0.4f, 4410));
        hum->Source()->SetLooping(true);
        hum->Source()->Play();
        hum->GetTransform().SetPosition({100 + c.dx, 50 + c.dy, 0});
        TimeScaleDependedAudio* shot = Speaker<TimeScaleDependedAudio>(LevelClip(0.1f, 44100));
        shot->GetTransform().SetPosition({100 + c.dx, 50 + c.dy, 0});
        shot->Source()->Play();
        Step();
        EXPECT_NEAR(hum->Source()->GetFade(), c.fade, 1e-4f) << c.dx << ", " << c.dy;
        EXPECT_EQ(shot->Source()->GetFade(), 1.0f) << "only loops fade: a one-shot is a hit in view";
        EXPECT_NEAR(Render(2000).back(), 0.4f * c.fade + 0.1f, 1e-4f) << c.dx << ", " << c.dy;
    }
    EXPECT_EQ(TimeScaleDependedAudio::DistanceFade(5.0f, 0.0f), 1.0f) << "no view, no fade";
}

// Slow motion eases the time scale frame by frame: the pitch takes every step of it at
// once, and the sound bends without a click.
TEST_F(SoundSourcesTest, PitchFollowsAnEasedTimeScaleWithoutAJump) {
    TimeScaleDependedAudio* sound = Speaker<TimeScaleDependedAudio>(SineClip(441, 1.0));
    sound->Pitch = 1.2f;
    sound->Source()->SetLooping(true);
    sound->Source()->Play();
    Step();
    Render(2048);
    // Seeds the comparison with the last sample before the easing, so a jump at the start of the
    // first block counts too.
    float previous = Render(1).back();
    float largest = 0.0f;
    for (int frame = 0; frame <= 60; ++frame) {
        // Eases from 1 down to 0.2 at frame 30 and back to 1 at frame 60; frames 15 and 45 both
        // give 0.6.
        const float scale = frame <= 30 ? 1.0f - 0.8f * float(frame) / 30.0f : 0.2f + 0.8f * float(frame - 30) / 30.0f;
        Time::SetTimeScale(scale);
        Step();
        ASSERT_FLOAT_EQ(sound->Source()->GetPitch(), scale * 1.2f) << "frame " << frame;
        const std::vector<float> block = Render(735);  // one frame of 1/60 s
        // Passing the last sample of the block before catches a click at the seam between two
        // frames, not just inside one.
        largest = std::max(largest, MaxStep(block, previous));
        previous = block.back();
    }
    // A 441 Hz sine of amplitude 0.5 moves at most 0.0377 a sample at pitch 1.2.
    EXPECT_LT(largest, 0.04f);
    // Silence has no steps at all and would pass the upper limit, so a lower one is needed.
    EXPECT_GT(largest, 0.005f) << "the sound kept playing";
}

TEST_F(SoundSourcesTest, RandomAudioPlaysAClipPickedByTheSharedGenerator) {
    const std::array<float, 3> levels{0.1f, 0.2f, 0.3f};
    RandomAudio* sound = Speaker<RandomAudio>();
    for (float level : levels) sound->Clips.push_back(LevelClip(level, 44100));
    Step();

    // Draws the expected picks straight from the generator, then seeds it alike for the real
    // plays. The tallies agree only if each Play takes its pick from the same sequence, so an
    // extra draw inside Play could break the test.
    engine::Random::InitState(11);
    std::array<int, 3> expected{};
    for (int i = 0; i < 60; ++i) ++expected[size_t(engine::Random::Range(0, 3))];

    engine::Random::InitState(11);
    std::array<int, 3> played{};
    for (int i = 0; i < 60; ++i) {
        sound->Play(2.0f);
        // The last sample of the block is taken, past the start of the sound. The clip of level
        // 0.2 is heard at 0.4, and halving gives 0.2 again; the tolerance of 0.01 is far below the
        // 0.1 between levels.
        const float heard = Render(1024).back() / 2.0f;  // at twice the source's volume
        for (size_t k = 0; k < levels.size(); ++k)
            if (std::fabs(heard - levels[k]) < 0.01f) ++played[k];
        // The one-shot outlasts the block, so it is stopped and rendered away; otherwise it would
        // add to the next level heard.
        sound->Source()->Stop();
        Render(1024);
    }
    EXPECT_EQ(played, expected);
    // Equal tallies alone could still leave a clip unplayed; this demands a fair share of the 60
    // for each.
    for (int n : played) EXPECT_GE(n, 10);

    // No clips, no sound and no harm.
    sound->Clips.clear();
    sound->Play(1.0f);
    EXPECT_EQ(Peak(Render(1024)), 0.0f);
}

// The replay viewer plays a run's sounds again from its events: each play of a recorded
// run is one "Play" event under the object's path with the volume scale; outside a
// recording (the viewer itself, the menu) nothing is recorded.
TEST_F(SoundSourcesTest, PlaysAreRecordedOnlyDuringARecordedRun) {
    const struct {
        const char* what;
        bool run, recording;
    } cases[] = {{"no run", false, false}, {"a run not yet launched", true, false}, {"a recorded run", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        Game* game = nullptr;
        ReplayManager* recorder = nullptr;
        if (c.run) {
            auto* top = engine::GameObject::Create("Game");
            recorder = top->AddComponent<ReplayManager>();
            game = top->AddComponent<Game>();
            // The Game component is there to be found as the run and to lead to the recorder;
            // disabled, it does not play a run of its own.
            game->SetEnabled(false);
            game->_replayManager = recorder;
        }
        RandomAudio* cry = Speaker<RandomAudio>();
        cry->Clips.push_back(LevelClip(0.1f, 1000));
        // With a run, the speaker ends up under Game/Doll. The recorded path is expected as
        // "Doll/speaker", without the name of the run's own object.
        auto* doll = engine::GameObject::Create("Doll", game ? &game->Owner() : nullptr);
        cry->GetTransform().SetParent(&doll->GetTransform());
        Step();
        if (c.recording) recorder->StartRecord(nullptr, 15, 0.0f);
        cry->Play(0.75f);
        if (!c.recording) {
            // The recorder is null when there is no run, so it is tested before it is asked for a
            // replay.
            EXPECT_TRUE(!recorder || !recorder->RecordingReplay());
            continue;
        }
        const auto& events = recorder->RecordingReplay()->Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->MethodName(), "Play");
        EXPECT_EQ(events[0]->GameObjectPath(), "Doll/speaker");
        ASSERT_TRUE(std::holds_alternative<float>(events[0]->MethodParameter()));
        EXPECT_FLOAT_EQ(std::get<float>(events[0]->MethodParameter()), 0.75f);
    }
}

TEST_F(SoundSourcesTest, HitsSoundLouderTheHarderTheyAre) {
    // From 10 upwards the scale is speed / 30, so 10 gives a third and 60 gives 2, with no cap at
    // 1. Below 10 the result is negative, which means no sound; the -1 here only marks such cases,
    // and its exact value is not compared.
    const struct {
        float speed, volumeScale;  // negative: silent
    } cases[] = {{9.9f, -1}, {10.0f, 1.0f / 3.0f}, {30.0f, 1.0f}, {60.0f, 2.0f}, {0.0f, -1}};
    HitAudio* sound = Speaker<HitAudio>();
    for (const auto& c : cases) {
        const float scale = sound->VolumeScaleFor(c.speed);
        if (c.volumeScale < 0) EXPECT_LT(scale, 0.0f) << c.speed;
        else EXPECT_FLOAT_EQ(scale, c.volumeScale) << c.speed;
    }
}

// A crate dropped onto a floor that carries the hit sound: a fast fall plays it once,
// a gentle one does not. The thresholds count in the rules' speed unit, four to a metre
// per second: a fall of 1 m lands at 4.4 m/s, 17.7 rule units, above the 10 of the default.
TEST_F(SoundSourcesTest, AFallingBodySoundsTheFloorItHits) {
    engine::RegisterPhysicsTypes();
    const struct {
        float height;
        bool heard;
    } cases[] = {{40.0f, true}, {1.0f, true}, {0.1f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        Render(4096);
        HitAudio* floor = Speaker<HitAudio>();
        floor->Clips.push_back(LevelClip(0.25f, 44100));
        floor->Owner().AddComponent<engine::BoxCollider>()->SetSize({20, 1});
        auto* crate = engine::GameObject::Create("crate");
        crate->GetTransform().SetPosition({0, 1.0f + c.height, 0});
        crate->AddComponent<engine::Rigidbody>();
        crate->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
        float peak = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            peak = std::max(peak, Peak(Render(735)));
        }
        if (c.heard) EXPECT_GT(peak, 0.25f * (10.0f / 30.0f) * 0.9f);
        else EXPECT_EQ(peak, 0.0f);
    }
}

TEST_F(SoundSourcesTest, EngineValueSpansThePitchRange) {
    // The value is clamped to 0..1 and mapped to 1 + 4 * value: 0.25 gives 2, while 2.0 is held at
    // 1 and gives 5. The time scale of 0.5 then halves it on the source, so a factor of 3 is heard
    // as pitch 1.5.
    const struct {
        float value, pitchFactor, readBack;
    } cases[] = {{0.5f, 3.0f, 0.5f}, {2.0f, 5.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {0.25f, 2.0f, 0.25f}};
    EngineAudio* engineSound = Speaker<EngineAudio>(SineClip(220, 1), 0.7f);
    Time::SetTimeScale(0.5f);
    for (const auto& c : cases) {
        engineSound->SetValue(c.value);
        EXPECT_FLOAT_EQ(engineSound->PitchFactor(), c.pitchFactor) << c.value;
        EXPECT_FLOAT_EQ(engineSound->Value(), c.readBack) << c.value;
        Step();
        EXPECT_FLOAT_EQ(engineSound->Source()->GetPitch(), 0.5f * c.pitchFactor) << c.value;
        // What a replay reads and writes back gives the same pitch.
        engineSound->SetValue(engineSound->Value());
        EXPECT_FLOAT_EQ(engineSound->PitchFactor(), c.pitchFactor) << c.value;
    }

    engineSound->SetMuted(true);
    EXPECT_TRUE(engineSound->IsMuted());
    EXPECT_FLOAT_EQ(engineSound->Source()->GetVolume(), 0.0f);
    // Unmuting must bring back the volume the speaker was made with, 0.7, and not full volume.
    engineSound->SetMuted(false);
    EXPECT_FLOAT_EQ(engineSound->Source()->GetVolume(), 0.7f);
}

}  // namespace
