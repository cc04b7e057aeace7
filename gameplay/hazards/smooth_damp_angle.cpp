/*
 * Smooths angles in degrees by unwrapping the goal first: from 350 to 10 the goal becomes 370, so
 * results can pass 360.
 */
#include "gameplay/hazards/smooth_damp_angle.h"

#include <cmath>

#include "gameplay/motion/smooth_damp.h"

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}
