#pragma once
// Critically damped smoothing towards a moving goal: scroll views settling, cameras
// following, pointers turning.

#include <glm/glm.hpp>

namespace engine {

/// Moves `current` towards `target` like a critically damped spring that settles in
/// about `smoothTime` seconds, keeping its speed in `velocity`; it never passes the
/// goal. A step of zero or less (a paused game) or a non-finite step leaves value and
/// velocity unchanged; the smoothing time is kept above a small floor, so the result
/// is always finite.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The same for each component of a position.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

/// The shortest turn in degrees from `from` to `to`, in [-180, 180).
float DeltaAngle(float from, float to);
/// SmoothDamp for an angle in degrees, turning the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
