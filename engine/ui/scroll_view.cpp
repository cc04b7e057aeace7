/*
 * Moves a content rectangle inside a view by drag, wheel or code, and lets it glide on or spring
 * back from frame to frame. Both rectangles are measured in the view's local space, where Offset
 * tells how far content would have to go back to cover the view again. Drags, the wheel and
 * Advance correct the position they want by it, and MoveContentTo then writes it and tells the
 * listeners. Advance runs after each frame: during a drag it measures the velocity, and afterwards
 * it uses it up.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// How far content pulled `overStretch` past its end moves: less and less as it is
// pulled further, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Small pulls move a little over half their length, and longer ones ever less: in a view of
    // 100, a pull of 10 gives about 5.2 and a pull of 100 about 35.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollView::ViewRect() const {
    if (RectTransform* view = Viewport.Get()) return view;
    return Owner().GetComponent<RectTransform>();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (!view) return {};
    const RectF r = view->Rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* content = Content.Get();
    if (!view || !content) return {};
    Bounds bounds;
    bool first = true;
    for (const glm::vec3& corner : content->WorldCorners()) {
        // Going through world space brings the content's own scale and rotation into the bounds,
        // so they compare directly with ViewBounds().
        const glm::vec2 p = glm::vec2(view->GetTransform().InverseTransformPoint(corner));
        bounds.min = first ? p : glm::min(bounds.min, p);
        bounds.max = first ? p : glm::max(bounds.max, p);
        first = false;
    }
    // Content smaller than the view keeps its place: bounds as large as the view,
    // spread around the content's pivot.
    const Bounds viewBounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = (viewBounds.max[axis] - viewBounds.min[axis]) - (bounds.max[axis] - bounds.min[axis]);
        if (excess > 0) {
            // Content 40 high in a view 100 high with pivot 1 gets its 60 of excess below, so its
            // top edge is the one held at the view's edge.
            const float pivot = content->Pivot()[axis];
            bounds.min[axis] -= excess * pivot;
            bounds.max[axis] += excess * (1.0f - pivot);
        }
    }
    return bounds;
}

glm::vec2 ScrollView::Offset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (MovementType == ScrollMovement::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        // With the view at 0..100, content at -50..120 and a delta of 60, low becomes 10 and the
        // offset -10. ContentBounds() is at least as large as the view, so closing a gap at one
        // end opens none at the other.
        const float low = content.min[axis] + delta[axis], high = content.max[axis] + delta[axis];
        if (low > view.min[axis])
            offset[axis] = view.min[axis] - low;
        else if (high < view.max[axis])
            offset[axis] = view.max[axis] - high;
    }
    return offset;
}

void ScrollView::MoveContentTo(glm::vec2 anchored) {
    RectTransform* content = Content.Get();
    if (!content) return;
    const glm::vec2 now = content->AnchoredPosition();
    // A direction that is switched off keeps its place, whatever the caller asked for.
    if (!Horizontal) anchored.x = now.x;
    if (!Vertical) anchored.y = now.y;
    // Listeners hear only of real moves, and after the content has been placed.
    if (anchored == now) return;
    content->SetAnchoredPosition(anchored);
    OnValueChanged.Invoke(NormalizedPosition());
}

glm::vec2 ScrollView::NormalizedPosition() const {
    const Bounds view = ViewBounds(), content = ContentBounds();
    glm::vec2 position{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // The length that can be scrolled. Content of 300 in a view of 100 hides 200; with its
        // lower edge 50 below the view's, the position is 50 / 200 = 0.25. Content that fits
        // leaves nothing to divide by and answers just 0 or 1.
        const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
        if (hidden <= 0.001f)
            position[axis] = view.min[axis] > content.min[axis] + 0.001f ? 1.0f : 0.0f;
        else
            position[axis] = (view.min[axis] - content.min[axis]) / hidden;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* content = Content.Get();
    if (!content) return;
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 anchored = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
        if (hidden <= 0) continue;
        // The reverse of NormalizedPosition(): 0.25 of 200 hidden puts the lower edge 50 below the
        // view's. The content is then shifted by the difference from where that edge is now.
        const float wantedMin = view.min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
        anchored[axis] += wantedMin - bounds.min[axis];
    }
    const bool horizontal = Horizontal, vertical = Vertical;
    Horizontal = Vertical = true;  // the setter places both axes it is given
    MoveContentTo(anchored);
    Horizontal = horizontal;
    Vertical = vertical;
    // Keeps the jump from being measured as drag velocity by the next Advance.
    _previousPosition = content->AnchoredPosition();
}

// The other axis gets its own value back, but clamped to 0..1, so content pulled past its end
// there returns to the end.
void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

void ScrollView::OnBeginDrag(PointerEventData& event) {
    const RectTransform* view = ViewRect();
    RectTransform* content = Content.Get();
    if (!view || !content) return;
    const auto local = view->ScreenToLocal(event.Position);
    if (!local) return;
    // Set only once the pointer has a local point; until then OnDrag does nothing, as it would
    // have no start to measure from.
    _dragging = true;
    _velocity = glm::vec2(0.0f);
    _pointerStart = *local;
    _contentStart = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& event) {
    const RectTransform* view = ViewRect();
    RectTransform* content = Content.Get();
    if (!_dragging || !view || !content) return;
    const auto local = view->ScreenToLocal(event.Position);
    if (!local) return;
    // Measured from the start of the drag and not added up per event, so the corrections below do
    // not pile up and the content finds the pointer again on the way back.
    glm::vec2 position = _contentStart + (*local - _pointerStart);
    const glm::vec2 offset = Offset(position - content->AnchoredPosition());
    position += offset;
    // The offset has just put the content back at its end; now part of the pull is returned.
    // Pulled 100 too far in a view of 100, the offset is -100 and RubberDelta about -35, which
    // leaves the content 35 past the end.
    if (MovementType == ScrollMovement::Elastic) {
        const Bounds bounds = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], bounds.max[axis] - bounds.min[axis]);
    }
    MoveContentTo(position);
}

// The velocity stays, and Advance glides on from it.
void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::OnScroll(PointerEventData& event) {
    RectTransform* content = Content.Get();
    if (!content) return;
    glm::vec2 wheel = event.ScrollDelta;
    // A wheel that turns only one way scrolls a view that moves only the other way.
    if (!Vertical && Horizontal && std::abs(wheel.y) > std::abs(wheel.x)) wheel = {wheel.y, 0};
    if (Vertical && !Horizontal && std::abs(wheel.x) > std::abs(wheel.y)) wheel = {0, wheel.x};
    // Wheel up shows what lies above (or to the left).
    glm::vec2 position = content->AnchoredPosition() + glm::vec2(wheel.x, -wheel.y) * (40.0f * ScrollSensitivity);
    // The wheel gets no rubber band: elastic content, too, stops right at its end.
    if (MovementType == ScrollMovement::Clamped || MovementType == ScrollMovement::Elastic)
        position += Offset(position - content->AnchoredPosition());
    StopMovement();
    MoveContentTo(position);
}

void ScrollView::Advance(float deltaTime) {
    RectTransform* content = Content.Get();
    // A frame without time would also divide by zero in the velocity below.
    if (!content || deltaTime <= 0) return;
    const glm::vec2 offset = Offset(glm::vec2(0.0f));
    if (!_dragging && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (!AxisOn(axis)) {
                _velocity[axis] = 0;
                continue;
            }
            // Past its end an axis springs back instead of gliding, even with Inertia on; the
            // velocity it has goes into the spring.
            if (MovementType == ScrollMovement::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                const float target = position[axis] + offset[axis];
                position[axis] = SmoothDamp(position[axis], target, speed, Elasticity, deltaTime);
                if (std::abs(speed) < 1.0f) speed = 0;
                // The spring would creep on for ever: the last half unit is done at once.
                if (speed == 0 && std::abs(target - position[axis]) < 0.5f) position[axis] = target;
                _velocity[axis] = speed;
            } else if (Inertia) {
                // The power makes the slowdown independent of the frame rate: a rate of 0.25
                // leaves half the velocity after half a second, however many frames that took.
                _velocity[axis] *= std::pow(std::clamp(DecelerationRate, 0.0f, 1.0f), deltaTime);
                if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0;
            }
        }
        // Comes after the glide step, which may have carried the content past its end.
        if (MovementType == ScrollMovement::Clamped) position += Offset(position - content->AnchoredPosition());
        MoveContentTo(position);
    }
    if (_dragging && Inertia && _hasPrevious) {
        const glm::vec2 measured = (content->AnchoredPosition() - _previousPosition) / deltaTime;
        // Blends towards the measured value so that one uneven frame does not decide the throw:
        // 0.02 seconds take over a fifth of the difference, 0.1 seconds or more all of it.
        _velocity += (measured - _velocity) * std::min(deltaTime * 10.0f, 1.0f);
    }
    // Recorded without a drag too, so that the first frame of the next one measures only its own
    // movement.
    _previousPosition = content->AnchoredPosition();
    _hasPrevious = true;
}

// Unscaled time keeps the view moving while game time is slowed or stopped.
void ScrollView::OnAfterFrame() { Advance(Time::UnscaledDeltaTime()); }

void ScrollView::OnDisable() {
    // Otherwise the view would come back still held by a drag, and Advance would neither glide nor
    // spring.
    _dragging = false;
    StopMovement();
}

}  // namespace engine
