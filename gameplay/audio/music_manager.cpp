/*
 * Runs the background music through static calls that share one process-wide state and reach the
 * audio source through the registered manager. Init only instantiates the template; OnCreate
 * registers the instance and reads the base volume that later volume changes multiply. The play
 * and stop calls set flags for what should be sounding, and OnFrame compares these with the source
 * to start the next track or repeat the menu one. Volume calls store a factor apart from the
 * source's volume, so the base is never overwritten by them.
 */
#include "gameplay/audio/music_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace {

// One set per process, as the music object itself.
struct MusicState {
    engine::Handle<MusicManager> instance;
    // The last index asked for, which a random pick leaves out. It starts at 0, so with two or
    // more tracks a first random pick is never track 0.
    int trackIndex = 0;
    float baseMusicVolume = 1.0f;
    float musicVolume = 1.0f;
    // Scratch list of candidates, rebuilt on each random pick.
    std::vector<int> trackIndexies;
    bool isMusicPlaying = false;
    bool isMenuMusicPlaying = false;
};

MusicState& S() {
    static MusicState state;
    return state;
}

// The manager's source, or null with the warning every facade call gives before Init.
engine::AudioSource* LiveSource(const char* what) {
    MusicManager* manager = S().instance.Get();
    engine::AudioSource* source = manager ? manager->MusicSource() : nullptr;
    if (!source) engine::Log::Warning(std::string("MusicManager: ") + what + " before Init");
    return source;
}

}  // namespace

void MusicManager::Init() {
    if (S().instance) return;
    auto tmpl = engine::Assets::LoadTemplate("MusicManager");
    if (!tmpl) {
        engine::Log::Error("MusicManager: the resource \"MusicManager\" is missing; there is no music");
        return;
    }
    engine::GameObject* object = engine::Instantiate(*tmpl);
    if (!object) return;
    // Without the component nothing would register this object, and each further Init would add
    // another, so it is removed.
    if (!object->GetComponent<MusicManager>()) {
        engine::Log::Error("MusicManager: the resource \"MusicManager\" carries no MusicManager");
        engine::World::Destroy(object);
    }
}

bool MusicManager::IsInited() { return bool(S().instance); }

MusicManager* MusicManager::Instance() { return S().instance.Get(); }

void MusicManager::OnCreate() {
    MusicState& s = S();
    if (s.instance && s.instance.Get() != this) {
        // A second copy (a scene that carries one) leaves the process's music alone.
        engine::World::Destroy(&Owner());
        return;
    }
    s.instance = this;
    if (!_music) _music = Owner().GetComponent<engine::AudioSource>();
    // Read before any factor is applied: with base 0.8, a factor of 0.5 sets the source to 0.4.
    if (_music) s.baseMusicVolume = _music->GetVolume();
    engine::World::KeepAcrossLoads(&Owner());
}

void MusicManager::OnDestroy() {
    // A discarded second copy also ends here, and must not clear the handle of the registered one.
    if (S().instance.Get() == this) S().instance = nullptr;
}

void MusicManager::PlayMusic(int index) {
    engine::AudioSource* source = LiveSource("PlayMusic");
    if (!source) return;
    MusicState& s = S();
    const MusicManager& manager = *s.instance;
    // With three tracks and track 1 last, the candidates are 0 and 2, and the draw picks a
    // position in that list, not a track number.
    if (index < 0) {
        s.trackIndexies.clear();
        for (int i = 0; i < int(manager._tracks.size()); ++i)
            if (i != s.trackIndex) s.trackIndexies.push_back(i);
        // With fewer than two tracks there is nothing else to pick: the one track again.
        index = s.trackIndexies.empty()
                    ? s.trackIndex
                    : s.trackIndexies[size_t(engine::Random::Range(0, int(s.trackIndexies.size())))];
    }
    s.trackIndex = index;
    if (index < int(manager._tracks.size())) {
        source->SetClip(manager._tracks[size_t(index)]);
        source->Play();
    } else {
        engine::Log::Warning("MusicManager: there is no game track " + std::to_string(index));
    }
    // At most one of the two flags is true, as OnFrame relies on them to choose what to start.
    s.isMusicPlaying = true;
    s.isMenuMusicPlaying = false;
}

void MusicManager::PlayMenuMusic() {
    engine::AudioSource* source = LiveSource("PlayMenuMusic");
    if (!source) return;
    source->SetClip(S().instance->_menuTrack);
    source->Play();
    S().isMusicPlaying = false;
    S().isMenuMusicPlaying = true;
}

void MusicManager::StopMusic(bool pause) {
    engine::AudioSource* source = LiveSource("StopMusic");
    if (!source) return;
    if (pause) source->Pause();
    else source->Stop();
    // Both flags are cleared, or OnFrame would start a track again as soon as the source reports
    // that it is not playing.
    S().isMusicPlaying = false;
    S().isMenuMusicPlaying = false;
}

float MusicManager::MusicVolume() { return S().musicVolume; }

void MusicManager::SetMusicVolume(float volume) {
    engine::AudioSource* source = LiveSource("MusicVolume");
    if (!source) return;
    S().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    source->SetVolume(S().baseMusicVolume * S().musicVolume);
}

void MusicManager::SetMusicVolume(float volume, float time) {
    if (time < 0) {
        SetMusicVolume(volume);
        return;
    }
    engine::AudioSource* source = LiveSource("SetMusicVolume");
    if (!source) return;
    // The target is stored at once, so MusicVolume gives the final factor while the fade is still
    // running.
    S().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // A fade already running goes on beside this one, as callers expect of the loader's
    // quick fade down and back.
    engine::Tweens::FadeVolume(source, S().baseMusicVolume * S().musicVolume, time).SetEase(engine::Ease::Linear);
}

bool MusicManager::IsTimeScaleDepended() {
    MusicManager* manager = S().instance.Get();
    return manager && manager->_timeScaleDepended;
}

void MusicManager::SetIsTimeScaleDepended(bool depended) {
    if (MusicManager* manager = S().instance.Get()) manager->_timeScaleDepended = depended;
    else engine::Log::Warning("MusicManager: IsTimeScaleDepended before Init");
}

bool MusicManager::IsMusicPlaying() { return S().isMusicPlaying; }
bool MusicManager::IsMenuMusicPlaying() { return S().isMenuMusicPlaying; }

void MusicManager::OnFrame() {
    engine::AudioSource* source = _music.Get();
    if (!source) return;
    MusicState& s = S();
    // A finished clip is noticed by polling; the negative index asks for a random successor.
    if (s.isMusicPlaying && !source->IsPlaying()) PlayMusic(-1);
    else if (s.isMenuMusicPlaying && !source->IsPlaying()) PlayMenuMusic();

    const float scale = engine::Time::TimeScale();
    if (_timeScaleDepended) {
        // Pitch doubles as the record of the last scale applied, so volume is written only when
        // the scale changes. Scale 0.5 with base 0.8 and factor 1 gives volume 0.4.
        if (source->GetPitch() != scale) {
            source->SetPitch(scale);
            source->SetVolume(s.baseMusicVolume * s.musicVolume * scale);
        }
    } else if (source->GetPitch() != 1.0f) {
        source->SetPitch(1.0f);
    }
}

void MusicManager::Reset() {
    MusicState& s = S();
    // The object goes first, while the handle still leads to it; replacing the state then restores
    // every default, the last track and base volume included.
    if (MusicManager* manager = s.instance.Get()) engine::World::DestroyImmediate(&manager->Owner());
    s = MusicState{};
}
