#pragma once
// A pad that kicks whatever lands on it away from its centre.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/rigidbody.h"

/// Kicks a body that starts touching it along (contact point - pad centre), with a push
/// that fades over _bounceFrames physics steps. Each contact gets its own push.
class Bouncy : public engine::Component, public engine::PhysicsListener {
public:
    Bouncy() = default;

    void OnContactBegin(const engine::Collision& collision) override;

    /// The last push started.
    glm::vec3 _force{0.0f};
    // Scene data.
    /// "_bounceForce": push per unit of distance from the pad's centre.
    float _bounceForce = 3000.0f;
    /// "_forceMode": how the push is applied.
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    /// "_bounceFrames": physics steps the push lasts.
    int _bounceFrames = 5;
};
