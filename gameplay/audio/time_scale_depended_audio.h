#pragma once
// The base of every sound effect of the game: it follows the Sound setting and bends
// its pitch with the game's time scale, so slow motion and replay speeds bend the
// sounds with the picture.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

/// Sits beside an AudioSource. On creation it mutes the source when the device's
/// Sound setting is off (read only then: a live source keeps its state when the
/// setting changes); every frame it sets the source's pitch to time scale x Pitch, and
/// a looping source (a saw's hum, a turning wheel) fades with its distance from the
/// main camera, so hazards far off screen do not hum over the crash in view.
class TimeScaleDependedAudio : public engine::Component {
public:
    /// The pitch at time scale 1 (scene data "Pitch").
    float Pitch = 1.0f;

    /// The audio source of the same object, looked up on first use and kept; null
    /// when the object has none.
    engine::AudioSource* Source();

    /// The loudness factor of an idle loop `distance` away from the centre of a view
    /// `halfWidth` wide on each side: 1 on screen, fading linearly to 0 at
    /// FadeOutWidths half-widths.
    static float DistanceFade(float distance, float halfWidth);
    /// Where the fade of an idle loop reaches silence, in half-widths of the view.
    static constexpr float FadeOutWidths = 3.0f;

protected:
    void OnCreate() override;
    void OnFrame() override;

    /// Sets the source's pitch to time scale x `pitch` when it differs.
    void FollowTimeScale(float pitch);
    /// Fades a looping source by its distance from the main camera (DistanceFade).
    void FollowCamera();

private:
    engine::Handle<engine::AudioSource> _audio;
    bool _lookedUp = false;
};
