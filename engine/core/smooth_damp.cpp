/*
 * Moves a value towards a goal one time step at a time, with the speed kept by the caller between
 * calls. The vector and angle versions both end in the scalar one: the first runs it per
 * component, the second first replaces its goal by the current angle plus the shortest turn.
 */
#include "engine/core/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float MinSmoothTime = 0.0001f;

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return current;
    if (!std::isfinite(velocity)) velocity = 0.0f;
    smoothTime = std::max(MinSmoothTime, std::isfinite(smoothTime) ? smoothTime : MinSmoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for long steps.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the output reaches or passes the goal: going from 0 to 10, an output of 10.2 lands
    // on 10 and stops.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime);
    return out;
}

float DeltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 350 to 10 gives -340,
    // then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

}  // namespace engine
