/*
 * Forwards a component's sound settings to one mixer source, which is created on the first play
 * and destroyed on disable or destruction. Setters store their value and mostly hand the whole set
 * over through Push; values set before the mixer source exists go in when EnsureSource creates it.
 * Only the clip's voice id is kept, so one-shots can be reached only through the shared source.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseSource(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    if (_voice != 0) {
        AudioSystem::Mixer().Stop(_voice);
        _voice = 0;
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as 0
    Push();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch >= 0.0f ? std::min(pitch, AudioMixer::MaxPitch) : 0.0f;
    Push();
}

void AudioSource::SetPan(float pan) {
    _pan = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;  // NaN reads as the centre
    Push();
}

void AudioSource::SetFade(float fade) {
    _fade = fade >= 0.0f ? std::min(fade, 1.0f) : 0.0f;
    Push();
}

void AudioSource::SetLooping(bool loop) {
    _loop = loop;
    if (_voice != 0) AudioSystem::Mixer().SetLoop(_voice, loop);
}

void AudioSource::SetMuted(bool mute) {
    _mute = mute;
    Push();
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + what + " on a disabled or inactive source does nothing", this);
    return false;
}

void AudioSource::Play() {
    if (!_clip || !CanPlay("Play")) return;
    AudioMixer& mixer = AudioSystem::Mixer();
    uint32_t source = EnsureSource();
    if (_voice != 0) mixer.Stop(_voice);
    _paused = false;
    // EnsureSource passes the settings only on creation, so an existing source needs this to leave
    // its pause before the new voice starts.
    Push();
    _voice = mixer.Play(source, _clip, 1.0f, _loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale, float pan) {
    if (!clip || !CanPlay("PlayOneShot")) return;
    // The scale multiplies the source's gain: volume 0.8, fade 0.5 and scale 0.5 give 0.2. A NaN
    // or negative scale gives 0.
    AudioSystem::Mixer().Play(EnsureSource(), std::move(clip), volumeScale >= 0.0f ? volumeScale : 0.0f, false, pan);
}

void AudioSource::Pause() {
    _paused = true;
    Push();
}

void AudioSource::UnPause() {
    _paused = false;
    Push();
}

void AudioSource::Stop() {
    _paused = false;
    if (_source != 0) {
        // Stopped before the cleared pause is pushed; otherwise the audio thread could render the
        // held voices resumed in between.
        AudioSystem::Mixer().StopAll(_source);
        Push();
    }
    _voice = 0;
}

// The id stays set after a clip ends by itself, so the mixer has to be asked.
bool AudioSource::IsPlaying() const { return _voice != 0 && !_paused && AudioSystem::Mixer().IsPlaying(_voice); }

double AudioSource::GetTime() const { return _voice != 0 ? AudioSystem::Mixer().Time(_voice) : 0.0; }

void AudioSource::OnEnable() {
    if (_playOnEnable && _clip) Play();
}

void AudioSource::OnDisable() {
    _paused = false;
    ReleaseSource();
}

MixerSourceParams AudioSource::Params() const {
    // Scene data writes the fields directly, so clamp here as well as in the setters.
    float volume = _volume >= 0.0f ? std::min(_volume, 1.0f) : 0.0f;
    return {_mute ? 0.0f : volume * _fade, _pitch, _paused, _pan};
}

void AudioSource::Push() {
    // Without a source the mixer is not touched, as the first Mixer() call may open the device.
    if (_source != 0) AudioSystem::Mixer().SetSource(_source, Params());
}

uint32_t AudioSource::EnsureSource() {
    if (_source == 0) _source = AudioSystem::Mixer().CreateSource(Params());
    return _source;
}

// Zeroing both ids makes a second call harmless, as when destruction follows OnDisable.
void AudioSource::ReleaseSource() {
    if (_source != 0) AudioSystem::Mixer().DestroySource(_source);
    _source = 0;
    _voice = 0;
}

}  // namespace engine
