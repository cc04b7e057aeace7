/*
 * Keeps an element's Transform at the place that its anchors, pivot and anchored position give
 * within the nearest parent rectangle. The setters take over a move made through the Transform,
 * change their field and call ApplyPlacement, which remembers what it wrote. Sizes are not stored
 * but worked out up the parents on each call. World corners and the pointer test build on the same
 * rectangle.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    _anchoredPosition = AnchoredPosition();
    _anchorMin = anchor;
    ApplyPlacement();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    _anchoredPosition = AnchoredPosition();
    _anchorMax = anchor;
    ApplyPlacement();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchoredPosition = AnchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    ApplyPlacement();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    _anchoredPosition = AnchoredPosition();
    _pivot = pivot;
    ApplyPlacement();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    // A Transform that differs from the last written position was moved by someone else. Written
    // at 110 with the reference at 100 and since moved to 130, it gives 30.
    if (_placed) {
        const glm::vec3& local = GetTransform().LocalPosition();
        if (local.x != _writtenPosition.x || local.y != _writtenPosition.y)
            return glm::vec2(local) - _writtenReference;
    }
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    _anchoredPosition = position;
    _placed = false;  // the new value wins over wherever the Transform is
    ApplyPlacement();
}

void RectTransform::SetPivotPosition(glm::vec2 position) {
    const glm::vec2 anchored = position - AnchorReference(ParentRect());
    // An equal value is left alone, so calling this every frame with the same place writes
    // nothing.
    if (anchored != AnchoredPosition()) SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(glm::vec2 delta) {
    _anchoredPosition = AnchoredPosition();
    _sizeDelta = delta;
    ApplyPlacement();
}

// Rect() of the parent asks for its own parent's rectangle in turn. At the top the result is
// empty, so the size there is SizeDelta alone.
RectF RectTransform::ParentRect() const {
    for (GameObject* parent = Owner().Parent(); parent; parent = parent->Parent())
        if (auto* rect = parent->GetComponent<RectTransform>()) return rect->Rect();
    return {};
}

glm::vec2 RectTransform::Size() const {
    const RectF parent = ParentRect();
    // A parent 400 wide, anchors at 0.25 and 0.75 and a delta of -20 give 400 * 0.5 - 20 = 180.
    return {parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

void RectTransform::SetSizeAlongAxis(int axis, float size) {
    const RectF parent = ParentRect();
    const float spread = axis == 0 ? parent.width * (_anchorMax.x - _anchorMin.x)
                                   : parent.height * (_anchorMax.y - _anchorMin.y);
    glm::vec2 delta = _sizeDelta;
    // The reverse of Size(): for a size of 180 over a spread of 200 the delta is -20.
    delta[axis] = size - spread;
    SetSizeDelta(delta);
}

RectF RectTransform::Rect() const {
    const glm::vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference(const RectF& parent) const {
    const glm::vec2 origin{parent.x, parent.y}, extent{parent.width, parent.height};
    const glm::vec2 low = origin + _anchorMin * extent;
    const glm::vec2 high = origin + _anchorMax * extent;
    // Between spread anchors the pivot picks the point: low -100, high 100 and pivot 0.25 give
    // -50.
    return low + (high - low) * _pivot;
}

void RectTransform::ApplyPlacement() {
    if (Canvas* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRoot()) return;  // the canvas places it
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    // Moved through the Transform since the last placement: keep it where it was put.
    if (_placed && (local.x != _writtenPosition.x || local.y != _writtenPosition.y))
        _anchoredPosition = glm::vec2(local) - _writtenReference;
    // Worked out afresh because the parent may have changed size. When this point goes from 100 to
    // 120, the element follows by 20 and its anchored position stays.
    const glm::vec2 reference = AnchorReference(ParentRect());
    const glm::vec2 position = reference + _anchoredPosition;
    if (!_placed || position != _writtenPosition) transform.SetLocalPosition({position, local.z});
    // Position and reference must come from the same placement, since AnchoredPosition() subtracts
    // this reference from a Transform moved later.
    _writtenPosition = position;
    _writtenReference = reference;
    _placed = true;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const RectF r = Rect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the outermost one wins; the
    // object's own canvas counts too.
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) found = canvas;
    return found;
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return std::nullopt;
    const glm::vec3 world = canvas->ScreenToWorld(screen);
    const glm::vec3 scale = GetTransform().LossyScale();
    // A zero scale flattens the rectangle, so no single local point belongs to the world point.
    if (scale.x == 0 || scale.y == 0) return std::nullopt;
    return glm::vec2(GetTransform().InverseTransformPoint(world));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenToLocal(screen);
    if (!local) return false;
    const RectF r = Rect();
    return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

}  // namespace engine
