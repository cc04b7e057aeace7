/*
 * Maps a 0..1 value linearly onto a pitch factor that waits in `_pitch` until the next frame step
 * applies it, whereas muting reaches the source at once.
 */
#include "gameplay/audio/engine_audio.h"

#include <algorithm>

void EngineAudio::SetValue(float value) {
    const float t = std::clamp(value, 0.0f, 1.0f);
    // With Pitch 1 and MaxPitch 5, value 0.25 gives 2.
    _pitch = Pitch + t * (MaxPitch - Pitch);
}

float EngineAudio::Value() const {
    const float range = MaxPitch - Pitch;
    if (range == 0.0f) return 0.0f;
    return std::clamp((_pitch - Pitch) / range, 0.0f, 1.0f);
}

void EngineAudio::SetMuted(bool muted) {
    _mute = muted;
    if (engine::AudioSource* source = Source()) source->SetVolume(muted ? 0.0f : _volume);
}

void EngineAudio::OnCreate() {
    TimeScaleDependedAudio::OnCreate();
    _pitch = Pitch;
    if (engine::AudioSource* source = Source()) _volume = source->GetVolume();
}

void EngineAudio::OnFrame() { FollowTimeScale(_pitch); }
