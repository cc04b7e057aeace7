#include "gameplay/audio/hit_audio.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace {

bool IsDollPart(const engine::GameObject& object) {
    for (const auto& c : object.Components())
        if (const engine::TypeInfo* type = c->Type(); type && type->name == "DollPart") return true;
    return false;
}

}  // namespace

float HitAudio::VolumeScaleFor(float speed) const {
    if (!(speed >= _minForceToSound) || !(_maxForceToSound > 0)) return -1.0f;
    return speed / _maxForceToSound;
}

void HitAudio::OnContactBegin(const engine::Collision& collision) {
    if (!IsActiveAndEnabled()) return;
    if (collision.OtherObject && IsDollPart(*collision.OtherObject)) return;
    const float scale = VolumeScaleFor(glm::length(collision.RelativeVelocity));
    if (scale >= 0) Play(scale);
}
