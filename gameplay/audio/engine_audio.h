#pragma once
// Looping engine and rolling sounds whose pitch rises with a 0..1 value.

#include "gameplay/audio/time_scale_depended_audio.h"

/// A vehicle's engine or moving-body sound. The vehicle sets `SetValue` (0..1 over the
/// pitch range Pitch..MaxPitch) and `SetMuted` every frame; the frame step keeps the
/// source's pitch at time scale x the current pitch factor.
class EngineAudio : public TimeScaleDependedAudio {
public:
    /// The pitch factor at value 1.
    float MaxPitch = 5.0f;

    /// Sets the pitch factor to Pitch + value x (MaxPitch - Pitch), value clamped to 0..1.
    void SetValue(float value);
    /// The value in 0..1 whose setting gives the current pitch factor (the setter's
    /// inverse), so a value recorded in a run and written back at playback gives the
    /// same pitch.
    float Value() const;
    /// The current pitch factor, between Pitch and MaxPitch.
    float PitchFactor() const { return _pitch; }

    /// Muted sets the source's volume to 0; unmuted gives back the volume it had on creation.
    void SetMuted(bool muted);
    bool IsMuted() const { return _mute; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float _pitch = 1.0f;
    float _volume = 1.0f;
    bool _mute = false;
};
