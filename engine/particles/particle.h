#pragma once
// One live particle of a particle system, as game code reads and writes it.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/color32.h"

namespace engine {

/// A live particle. Positions are in world space or in the system's local space, as
/// the system's SimulationSpace says. Code that writes particles back (objects drawn
/// as particles) sets the fields it cares about and leaves the rest.
struct Particle {
    glm::vec3 Position{0.0f};
    /// Units per second, in the same space as Position.
    glm::vec3 Velocity{0.0f};
    /// Degrees about x, y and z; drawing turns the particle by the z angle.
    glm::vec3 Rotation3D{0.0f};
    /// Degrees per second about z.
    float AngularVelocity = 0.0f;
    /// Size in world units at birth; drawing uses x and y, times the size over lifetime.
    glm::vec3 StartSize{1.0f};
    /// Colour at birth, times the colour over lifetime when drawn.
    Color32 StartColor = Color32::White();
    /// Seconds the particle was born with.
    float StartLifetime = 1.0f;
    /// Seconds left; the particle dies when this reaches 0.
    float RemainingLifetime = 1.0f;
    /// Which of its system's ground profiles it lands on; -1: none.
    int Ground = -1;

    /// 0 at birth, 1 at death.
    float NormalizedAge() const {
        return StartLifetime > 0 ? glm::clamp(1.0f - RemainingLifetime / StartLifetime, 0.0f, 1.0f) : 1.0f;
    }
};

}  // namespace engine
