/*
 * Keeps one audio source in step with the game. Creation sets its mute state, then each frame sets
 * its pitch from the time scale and, for loops, its fade from the camera distance. All steps reach
 * the source through one cached lookup and do nothing without it.
 */
#include "gameplay/audio/time_scale_depended_audio.h"

#include "foundation/preferences/device_data.h"
#include "gameplay/run/run_host.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"

#include <algorithm>
#include <cmath>

engine::AudioSource* TimeScaleDependedAudio::Source() {
    // The flag, not the handle, marks the lookup as done, so a missing source is not searched for
    // again each frame.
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
    // Without device data the source stays audible.
    source->SetMuted(device && !device->Sound.Value());
}

void TimeScaleDependedAudio::OnFrame() {
    FollowTimeScale(Pitch);
    FollowCamera();
}

float TimeScaleDependedAudio::DistanceFade(float distance, float halfWidth) {
    if (!(halfWidth > 0.0f) || !std::isfinite(distance)) return 1.0f;
    // With half-width 10, distance 20 gives t = 10 / 20 and a fade of 0.5; distance 30 gives 0.
    // Distances on screen make t negative and clamp to 1.
    const float t = (distance - halfWidth) / ((FadeOutWidths - 1.0f) * halfWidth);
    return std::clamp(1.0f - t, 0.0f, 1.0f);
}

void TimeScaleDependedAudio::FollowCamera() {
    engine::AudioSource* source = Source();
    if (!source || !source->IsLooping()) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const glm::vec3 at = Owner().GetTransform().Position();
    const glm::vec3 view = camera->Owner().GetTransform().Position();
    const float distance = glm::length(glm::vec2(at) - glm::vec2(view));
    // Size is half the view's height, so times the aspect it gives the half-width.
    const float fade = DistanceFade(distance, camera->Size * camera->Aspect());
    if (source->GetFade() != fade) source->SetFade(fade);
}

void TimeScaleDependedAudio::FollowTimeScale(float pitch) {
    engine::AudioSource* source = Source();
    if (!source) return;
    const float wanted = engine::Time::TimeScale() * pitch;
    // The source glides to a new pitch over a few milliseconds, so setting it every
    // frame of a time-scale ease never clicks.
    if (source->GetPitch() != wanted) source->SetPitch(wanted);
}
