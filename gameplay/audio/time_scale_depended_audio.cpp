#include "gameplay/audio/time_scale_depended_audio.h"

#include "app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

engine::AudioSource* TimeScaleDependedAudio::Source() {
    if (!_lookedUp) {
        _audio = Owner().GetComponent<engine::AudioSource>();
        _lookedUp = true;
    }
    return _audio.Get();
}

void TimeScaleDependedAudio::OnCreate() {
    App::Init();
    engine::AudioSource* source = Source();
    if (!source) return;
    const DeviceData* device = App::GetDeviceData();
    source->SetMuted(device && !device->Sound.Value());
}

void TimeScaleDependedAudio::OnFrame() { FollowTimeScale(Pitch); }

void TimeScaleDependedAudio::FollowTimeScale(float pitch) {
    engine::AudioSource* source = Source();
    if (!source) return;
    const float wanted = engine::Time::TimeScale() * pitch;
    // The source glides to a new pitch over a few milliseconds, so setting it every
    // frame of a time-scale ease never clicks.
    if (source->GetPitch() != wanted) source->SetPitch(wanted);
}
