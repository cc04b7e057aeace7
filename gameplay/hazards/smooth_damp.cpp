/*
 * Eases a float, an angle or a position toward a target with a spring-like step, whose speed the
 * caller keeps in velocity between calls. Angle and Position both go through Value, so its
 * zero-time and overshoot rules hold for them too.
 */
#include "gameplay/hazards/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace SmoothDamp {

float Value(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float DeltaAngle(float a, float b) {
    // fmod keeps the sign of b - a: from 350 to 10 it gives -340, which the next line turns into
    // 20.
    float d = std::fmod(b - a, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

float Angle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return Value(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

glm::vec3 Position(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                   float deltaTime) {
    return {Value(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Value(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Value(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace SmoothDamp
