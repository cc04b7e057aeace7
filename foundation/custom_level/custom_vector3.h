#pragma once
// Three floats: the form in which every position, rotation (Euler angles in
// degrees) and scale of a custom level is stored.

#include "engine/base/record_fields.h"

/// A stored vector; held by reference (std::shared_ptr) wherever a record carries one.
struct CustomVector3 {
    /// X component.
    float X = 0;
    /// Y component.
    float Y = 0;
    /// Z component.
    float Z = 0;

    /// (0, 0, 0).
    CustomVector3() = default;
    /// (x, y, z).
    CustomVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}

    FLING_FIELDS(CustomVector3, X, Y, Z)
};
