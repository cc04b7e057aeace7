// Where the mix goes: the dummy device of headless runs, or no device at all.

#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_source.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioOutput;
using engine::AudioSystem;

/// Sets SDL's audio driver for one test and puts the old one back.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // Leaves the device output before the variable is restored, so later tests get the Manual
        // output they render from.
        AudioSystem::SetOutput(AudioOutput::Manual, audiotest::Rate);
        if (_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }

private:
    // Empty when the variable was not set; the destructor then unsets it.
    std::string _old;
};

class AudioSystemTest : public enginetest::EngineTest {};

TEST_F(AudioSystemTest, WithoutADeviceSoundsRunSilentlyInRealTime) {
    // Must come before SetOutput, which opens the device under the driver named here. SDL knows no
    // driver of this name, so opening fails.
    AudioDriverScope driver("no-such-driver");
    audiotest::LogCapture log;
    AudioSystem::SetOutput(AudioOutput::Device);
    auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(audiotest::LevelClip(0.5f, audiotest::Rate / 10));
    source->Play();
    EXPECT_FALSE(AudioSystem::HasDevice());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "No audio device"), 1);
    EXPECT_TRUE(source->IsPlaying());
    // Render is never called in this test; the steps alone carry the voice forward. Three make 50
    // ms, and four more about 117 ms, past the clip's 100 ms.
    Step(3, 1.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying()) << "50 ms of a 100 ms clip";
    Step(4, 1.0 / 60.0);
    EXPECT_FALSE(source->IsPlaying()) << "the clip ended on the real-time clock";
}

TEST_F(AudioSystemTest, DummyDeviceOpensAndPlaysSilently) {
    AudioDriverScope driver("dummy");
    AudioSystem::SetOutput(AudioOutput::Device);
    auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(audiotest::SineClip(441.0, 1.0));
    source->SetLooping(true);
    source->Play();
    EXPECT_TRUE(AudioSystem::HasDevice());
    Step(5);
    EXPECT_TRUE(source->IsPlaying());
    // Switching the output closes the device but hands the running voices over to the next one.
    AudioSystem::SetOutput(AudioOutput::Manual, audiotest::Rate);
    EXPECT_FALSE(AudioSystem::HasDevice());
    EXPECT_TRUE(source->IsPlaying()) << "voices outlive a change of output";
}

}  // namespace
