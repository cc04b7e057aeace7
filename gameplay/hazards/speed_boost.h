#pragma once
// A zone that kicks an unbroken vehicle part forward as it enters.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"

/// Kicks a vehicle part (not broken) entering its trigger along the zone's own x axis,
/// with a force that grows with the part's mass. Doll parts and other bodies get nothing.
class SpeedBoost : public engine::Component, public engine::PhysicsListener {
public:
    SpeedBoost() = default;

    /// Extra force per kilogram of the entering part.
    static constexpr float ForcePerMass = 2000.0f;

    /// The push for a part of `mass`: _force + 2000 x mass along the zone's x axis,
    /// turned and scaled with the zone.
    glm::vec2 Push(float mass) const;

    void OnTriggerEnter(engine::Collider& other) override;

    // Scene data.
    /// "_force": the base push.
    float _force = 1000.0f;
};
