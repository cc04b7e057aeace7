/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * input is turned into a 0..1 fraction along Direction, then into a value by SetNormalizedValue,
 * and SetValue stores it and raises the event. ShowValue goes the other way, from the value to
 * anchors, and runs on enabling, on each set and after every frame.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

int AxisOf(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

// Accepts a range given backwards, as std::clamp needs its low bound first. NaN and infinities
// become the low bound.
float Slider::Clamped(float value) const {
    const float low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
    if (!std::isfinite(value)) value = low;
    value = std::clamp(value, low, high);
    return WholeNumbers ? std::round(value) : value;
}

// Clamped on reading too, because MinValue, MaxValue or WholeNumbers may have changed since _value
// was stored.
float Slider::Value() const { return Clamped(_value); }

void Slider::SetValue(float value, bool notify) {
    const float old = Value();
    _value = Clamped(value);
    // The anchors move before the event is raised, so listeners find the slider already showing
    // the new value.
    ShowValue();
    if (notify && _value != old) OnValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A backwards one works: from 10 to 0, the value 7.5
    // gives -2.5 / -10 = 0.25.
    if (MaxValue == MinValue) return 0.0f;
    return std::clamp((Value() - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized, bool notify) {
    SetValue(MinValue + (MaxValue - MinValue) * std::clamp(normalized, 0.0f, 1.0f), notify);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.Position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.Position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

void Slider::OnAfterFrame() {
    Selectable::OnAfterFrame();
    ShowValue();  // follows a range changed by code
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* area = nullptr;
    // The handle's parent is tried first, since the handle's anchors are fractions of that
    // rectangle.
    for (RectTransform* part : {HandleRect.Get(), FillRect.Get()})
        if (part && part->Owner().Parent()) {
            area = part->Owner().Parent()->GetComponent<RectTransform>();
            if (area) break;
        }
    if (!area) area = Owner().GetComponent<RectTransform>();
    if (!area) return;
    const auto local = area->ScreenToLocal(screen);
    if (!local) return;
    const RectF rect = area->Rect();
    const int axis = AxisOf(Direction);
    const float length = axis == 0 ? rect.width : rect.height;
    if (length <= 0) return;
    float t = axis == 0 ? (local->x - rect.x) / length : (local->y - rect.y) / length;
    // For RightToLeft, a pointer at x 50 in a rectangle from -100 to 100 gives 0.75, turned into
    // 0.25.
    if (Reversed(Direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::ShowValue() {
    const int axis = AxisOf(Direction);
    const float t = NormalizedValue();
    const bool reversed = Reversed(Direction);
    if (RectTransform* fill = FillRect.Get()) {
        glm::vec2 low = fill->AnchorMin(), high = fill->AnchorMax();
        // Only the slider's axis is changed. Reversed, the fill hangs from the far end: t 0.25
        // covers 0.75 to 1.
        low[axis] = reversed ? 1.0f - t : 0.0f;
        high[axis] = reversed ? 1.0f : t;
        if (low != fill->AnchorMin() || high != fill->AnchorMax()) fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = HandleRect.Get()) {
        glm::vec2 low = handle->AnchorMin(), high = handle->AnchorMax();
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        if (low != handle->AnchorMin() || high != handle->AnchorMax()) handle->SetAnchors(low, high);
    }
}

}  // namespace engine
