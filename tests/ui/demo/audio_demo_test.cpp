// The audio demo: every clip it names exists, and it plays overlapping sounds.

#include "ui/demo/audio_demo.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

class AudioDemoTest : public enginetest::EngineTest {};

TEST_F(AudioDemoTest, PlaysMusicEngineAndEffectsWithoutErrors) {
    audiotest::UseGameAssets();
    engine::AudioSystem::SetOutput(engine::AudioOutput::Manual, audiotest::Rate);
    // Clips left in the cache by earlier tests could hide a missing file, so each one has to load
    // afresh here.
    engine::AudioClip::ClearCache();
    // Capturing starts before the demo is built, so that problems logged while it builds are
    // counted too.
    audiotest::LogCapture log;
    BuildAudioDemo(engine::GameObject::Create("demo"));
    float peak = 0.0f;
    size_t mostVoices = 0;
    // 540 frames at 60 a second make 9 seconds. Each step is followed by one frame's worth of
    // rendered sound, which keeps the manually driven output level with the game.
    for (int frame = 0; frame < 60 * 9; ++frame) {  // once through the effects reel
        Step(1);
        peak = std::max(peak, audiotest::Peak(audiotest::Render(audiotest::Rate / 60)));
        mostVoices = std::max(mostVoices, engine::AudioSystem::Mixer().VoiceCount());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
    EXPECT_GT(peak, 0.2f);
    EXPECT_GE(mostVoices, 4u) << "music, engine and overlapping one-shots";
}

}  // namespace
