/*
 * Binds AudioSource's private fields and playback methods to names for the reflection registry.
 * The fields are bound as member pointers, not through the setters, so clamping and pushing to the
 * mixer are left to AudioSource itself.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"

namespace engine {

void RegisterAudioTypes() {
    Types::Register<AudioSource>("AudioSource")
        .Field("Clip", &AudioSource::_clip)
        .Field("Volume", &AudioSource::_volume)
        .Field("Pitch", &AudioSource::_pitch)
        .Field("Loop", &AudioSource::_loop)
        .Field("Mute", &AudioSource::_mute)
        .Field("PlayOnEnable", &AudioSource::_playOnEnable)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
