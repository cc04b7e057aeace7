#pragma once
// Critically damped smoothing towards a moving goal.

#include <glm/glm.hpp>

/// Moves `current` towards `target` like a critically damped spring that settles in
/// about `smoothTime` seconds, keeping its speed in `velocity`. A step of zero or less
/// (a paused game) or a non-finite step leaves value and velocity unchanged; the
/// smoothing time is kept above a small floor, so the result is always finite.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The same for each component of a vector.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);
