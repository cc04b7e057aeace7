#pragma once
// A zone of wind (a fan's draught) that blows every body inside it.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace engine {
class Collider;
}

/// Pushes every body inside its trigger with _force (in the zone's own frame) plus some
/// noise, fading from full at the zone's centre to nothing at a distance of the zone's
/// height; doll parts entering take _damage. Pauses with the game (time scale 0).
class Wind : public engine::Component, public engine::PhysicsListener {
public:
    Wind() = default;

    /// The push on a body at `position` without the noise.
    glm::vec2 Push(glm::vec2 position) const;
    /// 1 at the zone's centre, falling to 0 at a distance of the zone's height.
    float Falloff(glm::vec2 position) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Scene data.
    /// "_force": the wind in the zone's own frame.
    glm::vec2 _force{0.0f, 10.0f};
    /// "_damage": damage to a doll part entering the zone.
    std::int32_t _damage = 50;
    /// "_random": share of noise in the push.
    float _random = 0.1f;

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Collider> _collider;
};
