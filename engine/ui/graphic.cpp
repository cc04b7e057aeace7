/*
 * Converts an element's local rectangles and colours into the y-down pixel quads and byte colours
 * used for drawing, and tests points against its rectangle.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Quad UiDrawContext::ScreenQuad(const Transform& transform, const RectF& local) const {
    const float left = local.x, right = local.x + local.width;
    const float bottom = local.y, top = local.y + local.height;
    return {ToScreen(transform.TransformPoint({left, top, 0})), ToScreen(transform.TransformPoint({right, top, 0})),
            ToScreen(transform.TransformPoint({right, bottom, 0})),
            ToScreen(transform.TransformPoint({left, bottom, 0}))};
}

std::optional<RectF> UiDrawContext::UprightRect(const Quad& quad) {
    constexpr float tolerance = 1e-3f;
    // The tolerance of a thousandth of a pixel absorbs rounding from the transform.
    const bool upright = std::abs(quad[0].y - quad[1].y) < tolerance && std::abs(quad[2].y - quad[3].y) < tolerance &&
                         std::abs(quad[0].x - quad[3].x) < tolerance && std::abs(quad[1].x - quad[2].x) < tolerance;
    // A half turn keeps all edges level yet puts the right corner left of the left one; this
    // refuses it along with mirrored quads.
    if (!upright || quad[1].x < quad[0].x || quad[3].y < quad[0].y) return std::nullopt;
    return RectF{quad[0].x, quad[0].y, quad[1].x - quad[0].x, quad[3].y - quad[0].y};
}

Color32 UiDrawContext::Final(const Color& color) const {
    // Only alpha takes the group opacity; red, green and blue are not premultiplied.
    return {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a * alpha)};
}

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    const RectF r = rect->Rect();
    // All four edges count as inside.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
