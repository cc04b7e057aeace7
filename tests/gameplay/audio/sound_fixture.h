#pragma once
// A clean engine with its own data folder and preferences, the mix rendered into
// memory, and the game's sound types registered.

#include <memory>

#include "app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "foundation/player/player_data.h"
#include "gameplay/audio/audio_types.h"
#include "gameplay/audio/music_manager.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace soundtest {

class SoundTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(_data.Path());
        engine::Preferences::Reset();
        Restart();
        engine::AudioSystem::SetOutput(engine::AudioOutput::Manual, audiotest::Rate);
        engine::RegisterAudioTypes();
        RegisterGameAudioTypes();
        audiotest::UseGameAssets();
        audiotest::Render(4096);  // whatever came before fades out
    }
    void TearDown() override {
        MusicManager::Reset();
        ResetEngine();
        audiotest::Render(4096);
        Restart();
        engine::Preferences::Reset();
        engine::Files::SetDataFolder({});
        EngineTest::TearDown();
    }
    static void Restart() {
        MusicManager::Reset();
        App::Reset();
        BaseGameData<PlayerData>::Reset();
        PlayerData::ResetPlayClock();
    }

    /// A speaker object: an audio source (with `clip`) and the sound component T beside
    /// it, switched on together as a template would be.
    template <class T>
    static T* Speaker(std::shared_ptr<engine::AudioClip> clip = nullptr, float volume = 1.0f) {
        auto* object = engine::GameObject::Create("speaker");
        object->SetActive(false);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetClip(std::move(clip));
        source->SetVolume(volume);
        auto* sound = object->AddComponent<T>();
        object->SetActive(true);
        return sound;
    }

private:
    enginetest::TempFolder _data;
};

}  // namespace soundtest
