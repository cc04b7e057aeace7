#pragma once
// Background music through one audio source that lives for the whole process.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

/// The music object, made from the resource template "MusicManager" on first Init and
/// kept across scene loads. It plays the menu track (restarted whenever it ends) or the
/// game tracks in random order without repeating the one just played, keeps a volume
/// factor set at once or faded linearly in game time, and can make the music's pitch
/// and volume follow the time scale. Every operation but Init and IsInited expects
/// Init to have run (before that they log a warning and do nothing).
class MusicManager : public engine::Component {
public:
    /// Makes the music object from the resource "MusicManager" unless one exists.
    static void Init();
    /// Whether the music object exists.
    static bool IsInited();

    /// Plays game track `index`, or a random one other than the last started when
    /// `index` is negative.
    static void PlayMusic(int index);
    /// Plays the menu track from its start.
    static void PlayMenuMusic();
    /// Pauses (true) or stops (false) the music; nothing is kept playing afterwards.
    static void StopMusic(bool pause);

    /// The volume factor, 0..1.
    static float MusicVolume();
    /// Clamps to 0..1, stores it and sets the source's volume to base x factor at once.
    static void SetMusicVolume(float volume);
    /// With a negative `time` the same as SetMusicVolume(volume); otherwise stores the
    /// clamped factor and fades the source linearly to base x factor over `time`
    /// seconds of game time.
    static void SetMusicVolume(float volume, float time);

    /// Whether pitch and volume follow the time scale.
    static bool IsTimeScaleDepended();
    /// Switches the time-scale dependence; the pitch returns to 1 at the next frame when off.
    static void SetIsTimeScaleDepended(bool depended);

    /// Game music is meant to be playing.
    static bool IsMusicPlaying();
    /// The menu track is meant to be playing.
    static bool IsMenuMusicPlaying();

    /// The live manager, or null before Init.
    static MusicManager* Instance();
    /// Forgets the process-wide state and destroys the music object (tests).
    static void Reset();

    // Scene data of the template.
    /// The source that plays the music (on the template's object when not set).
    engine::Handle<engine::AudioSource> _music;
    /// The source that plays the music, or null.
    engine::AudioSource* MusicSource() const { return _music.Get(); }
    /// Played in the menu, over and over.
    std::shared_ptr<engine::AudioClip> _menuTrack;
    /// The game tracks; at least two.
    std::vector<std::shared_ptr<engine::AudioClip>> _tracks;
    /// Pitch and volume follow the time scale.
    bool _timeScaleDepended = false;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};
