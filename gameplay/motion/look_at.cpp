/*
 * Aims objects at targets once per frame, after the frame's own updates. A LookAt looks for a
 * LookAtOrder on its object or above it when it starts; if there is one it stops driving itself,
 * and the order calls ProcessUpdate in list order instead.
 */
#include "gameplay/motion/look_at.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

glm::quat LookAt::LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback) {
    const float length = glm::length(direction);
    // The negated test also catches a NaN length, which a plain "length <= 1e-6" would let through
    // to the division.
    if (!(length > 1e-6f) || !std::isfinite(length)) return fallback;
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        // Up along the aim: any perpendicular serves.
        right = glm::cross(std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), forward);
    }
    right = glm::normalize(right);
    const glm::vec3 newUp = glm::cross(forward, right);
    const glm::mat3 basis(right, newUp, forward);
    return glm::normalize(glm::quat_cast(basis));
}

void LookAt::OnStart() {
    for (const engine::GameObject* o = &Owner(); o; o = o->Parent())
        if (o->GetComponent<LookAtOrder>()) {
            _byOrder = true;
            return;
        }
}

void LookAt::OnAfterFrame() {
    if (!_byOrder) ProcessUpdate();
}

void LookAt::ProcessUpdate() {
    engine::GameObject* target = _target.Get();
    if (!_isActive || !target || !(_weight > std::numeric_limits<float>::denorm_min())) return;
    engine::Transform& self = GetTransform();
    const glm::quat q0 = self.Rotation();
    glm::quat aimed = LookRotation(target->GetTransform().Position() - self.Position(), _worldUp, q0);
    // Multiplying on the right turns about the already aimed axes; on the left the offset would
    // turn about the world's.
    aimed = aimed * engine::Transform::FromEuler(_offset);
    const float w = std::clamp(_weight, 0.0f, 1.0f);
    // Blend along the shorter way round.
    if (glm::dot(q0, aimed) < 0) aimed = -aimed;
    // A weight of 0.25 keeps three quarters of the old rotation; the weighted sum is not of unit
    // length, hence the normalize.
    const glm::quat blended = glm::normalize(q0 * (1 - w) + aimed * w);
    self.SetRotation(blended);
}

void LookAtOrder::OnCreate() {
    _lookAts.clear();
    if (_orderByHierarchy) {
        // The objects below this one, not its own.
        for (LookAt* lookAt : Owner().GetComponentsInChildren<LookAt>(true))
            if (&lookAt->Owner() != &Owner()) _lookAts.emplace_back(lookAt);
    } else {
        _lookAts = _customOrderedLookAts;
    }
}

void LookAtOrder::OnAfterFrame() {
    // Handles are resolved on each pass, so a LookAt destroyed meanwhile is skipped.
    for (auto& lookAt : _lookAts)
        if (LookAt* l = lookAt.Get()) l->ProcessUpdate();
}
