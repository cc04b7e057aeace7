#pragma once
// How a particle's colour and size change over its life: a few keys over the
// normalised age 0 (birth) .. 1 (death), blended linearly between keys.

#include <span>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/type_info.h"

namespace engine {

/// A colour at a normalised age.
struct ColorKey {
    float Time = 0.0f;
    Color Value = Color::White();
};

/// The colour at age `t` of keys sorted by time: white without keys, the first or
/// last key's colour outside their span.
Color EvaluateColorKeys(std::span<const ColorKey> keys, float t);

/// The multiplier at age `t` of (age, multiplier) keys sorted by age: 1 without keys,
/// the first or last value outside their span.
float EvaluateScaleKeys(std::span<const glm::vec2> keys, float t);

/// Scene data writes a colour key as { "time": 0.5, "color": "#FF8800" }.
template <>
struct FieldCodec<ColorKey> {
    static void Read(const Json& j, ColorKey& v, const RefResolver& refs);
    static Json Write(const ColorKey& v, RefWriter& refs);
};

}  // namespace engine
