#pragma once
// Critically damped approach of a value to a target: fast at first, easing in, never
// overshooting. Frame-rate independent, and a frame of zero time changes nothing.

#include <glm/glm.hpp>

namespace SmoothDamp {

/// `current` moved toward `target` over `deltaTime`, settling in about `smoothTime`
/// seconds; `velocity` carries the speed between calls.
float Value(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The same for angles in degrees, the short way round.
float Angle(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The same per axis for positions.
glm::vec3 Position(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                   float deltaTime);
/// The signed difference from `a` to `b` in degrees, in [-180, 180).
float DeltaAngle(float a, float b);

}  // namespace SmoothDamp
