#pragma once
// Clipping an element's children to its rectangle (scroll views, lists).

#include <optional>

#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;

/// Children of the object are drawn, and take the pointer, only within the object's
/// rectangle (its screen bounds when it is turned). Masks inside masks intersect.
class RectMask : public Component {
public:
    /// The rectangle in output pixels (y down) on `canvas`; nullopt without a RectTransform.
    std::optional<RectF> ScreenRect(const Canvas& canvas) const;
};

/// The overlap of two pixel rectangles (empty when they do not meet).
RectF Intersect(const RectF& a, const RectF& b);

}  // namespace engine
