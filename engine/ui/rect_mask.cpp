/*
 * Turns the four corners of a mask's rectangle into upright pixel bounds on a canvas, and overlaps
 * two such bounds.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::optional<RectF> RectMask::ScreenRect(const Canvas& canvas) const {
    const auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const glm::vec3& corner : rect->WorldCorners()) {
        // World y runs up and output y down, and the element may be turned, so no corner is known
        // to be the top left one.
        const glm::vec2 p = canvas.WorldToScreen(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        top = first ? p.y : std::min(top, p.y);
        bottom = first ? p.y : std::max(bottom, p.y);
        first = false;
    }
    return RectF{left, top, right - left, bottom - top};
}

RectF Intersect(const RectF& a, const RectF& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // Spans 0..10 and 20..30 give left 20 and right 10; the clamp makes that width 0 instead of
    // -10.
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

}  // namespace engine
