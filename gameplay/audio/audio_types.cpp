/*
 * Describes the sound component types to the engine's type registry: which fields and methods go
 * by which names. A type that names a base is registered after that base.
 */
#include "gameplay/audio/audio_types.h"

#include "engine/core/reflection.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/audio/hit_audio.h"
#include "gameplay/audio/music_manager.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/audio/time_scale_depended_audio.h"

void RegisterGameAudioTypes() {
    // Set before the work starts, so a second call returns at once and no type is registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::Types;
    Types::Register<MusicManager>("MusicManager")
        .Field("_music", &MusicManager::_music)
        .Field("_menuTrack", &MusicManager::_menuTrack)
        .Field("_tracks", &MusicManager::_tracks)
        .Field("_timeScaleDepended", &MusicManager::_timeScaleDepended);
    Types::Register<TimeScaleDependedAudio>("TimeScaleDependedAudio").Field("Pitch", &TimeScaleDependedAudio::Pitch);
    // "Play" is also the event name RandomAudio::Play writes into a recorded run, so the two
    // strings must stay equal.
    Types::Register<RandomAudio>("RandomAudio")
        .Base<TimeScaleDependedAudio>()
        .Field("Clips", &RandomAudio::Clips)
        .Method("Play", &RandomAudio::Play);
    Types::Register<HitAudio>("HitAudio")
        .Base<RandomAudio>()
        .Field("_minForceToSound", &HitAudio::_minForceToSound)
        .Field("_maxForceToSound", &HitAudio::_maxForceToSound);
    Types::Register<EngineAudio>("EngineAudio")
        .Base<TimeScaleDependedAudio>()
        .Field("MaxPitch", &EngineAudio::MaxPitch)
        .Method("SetValue", &EngineAudio::SetValue);
}
