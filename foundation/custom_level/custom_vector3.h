#pragma once
// Three floats: the form in which every position, rotation (Euler angles in
// degrees) and scale of a custom level is stored.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/base/record_fields.h"
#include "foundation/custom_level/level_stream_fields.h"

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

    /// (v.x, v.y, v.z).
    explicit CustomVector3(const glm::vec3& v) : X(v.x), Y(v.y), Z(v.z) {}
    /// The vector (X, Y, Z).
    glm::vec3 ToVector3() const { return {X, Y, Z}; }
    /// "(X, Y, Z)" with the shortest text that reads back as each component.
    std::string ToString() const;

    /// The class record's name in level and replay files; records are matched by it
    /// alone, whatever library name they carry.
    static constexpr std::string_view NrbfName = "CustomLevels.CustomVector3";
    /// The stream members: the fields below, in their order.
    static void NrbfMap(auto&& self, auto& m) { custom_level_stream::MapFields<CustomVector3>(self, m); }

    FLING_FIELDS(CustomVector3, X, Y, Z)
};
