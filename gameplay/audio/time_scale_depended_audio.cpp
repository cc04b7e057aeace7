#include "gameplay/audio/time_scale_depended_audio.h"

#include "foundation/preferences/device_data.h"
#include "gameplay/run/run_host.h"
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
    RunHost::Get().EnsureStarted();
    engine::AudioSource* source = Source();
    if (!source) return;
    const DeviceData* device = DeviceData::Current();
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
