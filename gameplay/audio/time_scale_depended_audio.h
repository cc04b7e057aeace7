#pragma once
// The base of every sound effect of the game: it follows the Sound setting and bends
// its pitch with the game's time scale, so slow motion and replay speeds bend the
// sounds with the picture.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

/// Sits beside an AudioSource. On creation it mutes the source when the device's
/// Sound setting is off (read only then: a live source keeps its state when the
/// setting changes); every frame it sets the source's pitch to time scale x Pitch.
class TimeScaleDependedAudio : public engine::Component {
public:
    /// The pitch at time scale 1 (scene data "Pitch").
    float Pitch = 1.0f;

    /// The audio source of the same object, looked up on first use and kept; null
    /// when the object has none.
    engine::AudioSource* Source();

protected:
    void OnCreate() override;
    void OnFrame() override;

    /// Sets the source's pitch to time scale x `pitch` when it differs.
    void FollowTimeScale(float pitch);

private:
    engine::Handle<engine::AudioSource> _audio;
    bool _lookedUp = false;
};
