/*
 * Turns the start of a contact into a one-shot sound whose loudness grows with the impact speed.
 */
#include "gameplay/audio/hit_audio.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/physics/migration_coefficients.h"

float HitAudio::VolumeScaleFor(float speed) const {
    // The negated comparisons also send NaN to silence. With limits 10 and 30, speed 9 gives -1
    // and speed 15 gives 0.5.
    if (!(speed >= _minForceToSound) || !(_maxForceToSound > 0)) return -1.0f;
    return speed / _maxForceToSound;
}

void HitAudio::OnContactBegin(const engine::Collision& collision) {
    if (!IsActiveAndEnabled()) return;
    if (collision.OtherObject && collision.OtherObject->GetComponent<DollPart>()) return;
    const float scale = VolumeScaleFor(MigrationCoefficients::ToRuleSpeed(glm::length(collision.RelativeVelocity)));
    if (scale >= 0) Play(scale);
}
