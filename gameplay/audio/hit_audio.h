#pragma once
// Props and scenery that sound when something hits them hard enough.

#include "engine/physics/physics_listener.h"
#include "gameplay/audio/random_audio.h"

/// A RandomAudio that plays by itself when a collider other than a doll part starts
/// touching its object: silent below `_minForceToSound`, otherwise at volume scale
/// speed / `_maxForceToSound` (above 1 for the hardest hits). Speeds count in the rules'
/// unit, as the doll's hits do (MigrationCoefficients::ToRuleSpeed), so one threshold
/// means the same for a prop as for the doll. Doll parts sound by themselves, so their
/// hits are ignored here.
class HitAudio : public RandomAudio, public engine::PhysicsListener {
public:
    /// Slowest relative speed (rules' speed unit) that sounds.
    float _minForceToSound = 10.0f;
    /// Relative speed that plays at volume scale 1.
    float _maxForceToSound = 30.0f;

    /// The volume scale a hit at `speed` (rules' unit) plays at, or a negative value for silence.
    float VolumeScaleFor(float speed) const;

    /// Plays at the volume scale of the contact's closing speed, unless a doll part hit.
    void OnContactBegin(const engine::Collision& collision) override;
};
