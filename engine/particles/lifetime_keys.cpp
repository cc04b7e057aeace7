/*
 * Blends colour and size keys at a given age, scanning for the first key later than that age, and
 * converts colour keys to and from JSON.
 */
#include "engine/particles/lifetime_keys.h"

#include <stdexcept>

#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"

namespace engine {

Color EvaluateColorKeys(std::span<const ColorKey> keys, float t) {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().Time) return keys.front().Value;
    // With times 0, 0.5 and 1, an age of 0.75 stops at the last key and blends halfway. Of two
    // later keys at the same time, the second takes over at that time.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].Time) {
            const ColorKey& a = keys[i - 1];
            const ColorKey& b = keys[i];
            float span = b.Time - a.Time;
            return Color::Lerp(a.Value, b.Value, span > 0 ? (t - a.Time) / span : 1.0f);
        }
    }
    return keys.back().Value;
}

float EvaluateScaleKeys(std::span<const glm::vec2> keys, float t) {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].x) {
            const glm::vec2& a = keys[i - 1];
            const glm::vec2& b = keys[i];
            float span = b.x - a.x;
            // The keys passed over were not later than t, so the span is positive unless a key's
            // age is NaN.
            float k = span > 0 ? (t - a.x) / span : 1.0f;
            return a.y + (b.y - a.y) * k;
        }
    }
    // A NaN age also ends here, since it fails each comparison above.
    return keys.back().y;
}

void FieldCodec<ColorKey>::Read(const Json& j, ColorKey& v, const RefResolver& refs) {
    // Checked before anything is assigned, so a missing field leaves v unchanged.
    if (!j.is_object() || !j.contains("time") || !j.contains("color"))
        throw std::runtime_error("a colour key is { \"time\": t, \"color\": colour }");
    v.Time = ReadFloatField(j.at("time"));
    FieldCodec<Color>::Read(j.at("color"), v.Value, refs);
}

Json FieldCodec<ColorKey>::Write(const ColorKey& v, RefWriter& refs) {
    return Json{{"time", v.Time}, {"color", FieldCodec<Color>::Write(v.Value, refs)}};
}

}  // namespace engine
