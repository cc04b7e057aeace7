#pragma once
// Smoothing of angles toward a goal, the short way round.

/// The signed difference from `a` to `b` in degrees, in [-180, 180).
float DeltaAngle(float a, float b);
/// SmoothDamp (gameplay/motion) for an angle in degrees: it turns the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);
