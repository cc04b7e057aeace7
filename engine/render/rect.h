#pragma once
// Axis-aligned rectangles in pixels, origin top-left, y down.

namespace engine {

/// A rectangle in float pixels: (x, y) is its top-left corner.
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace engine
