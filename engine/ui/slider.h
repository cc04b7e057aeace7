#pragma once
// A slider: a value in a range, shown by a fill and a handle, set by dragging.

#include "engine/base/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

/// The direction a slider's value grows in.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value from MinValue to MaxValue (whole numbers when asked). The fill's anchors
/// cover the part up to the value, the handle's anchors sit at the value, both along
/// the direction within their parents. A press or drag on it sets the value from the
/// pointer's place in the handle's parent (else the fill's, else its own rectangle)
/// while it is interactable.
class Slider : public Selectable, public DragHandler {
public:
    /// Its anchors cover the range up to the value.
    Handle<RectTransform> FillRect;
    /// Its anchors sit at the value.
    Handle<RectTransform> HandleRect;
    /// Where the value grows.
    SliderDirection Direction = SliderDirection::LeftToRight;
    /// The value at the start.
    float MinValue = 0.0f;
    /// The value at the end.
    float MaxValue = 1.0f;
    /// Values are rounded to whole numbers.
    bool WholeNumbers = false;
    /// With the new value; raised only when it changes.
    Event<float> OnValueChanged;

    /// The value, within the range.
    float Value() const;
    /// Sets the value (clamped, rounded); raises OnValueChanged when it changes and `notify`.
    void SetValue(float value, bool notify = true);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    /// Sets the value from 0..1 of the range.
    void SetNormalizedValue(float normalized, bool notify = true);

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnAfterFrame() override;

private:
    friend void RegisterUiTypes();
    float Clamped(float value) const;
    void SetFromPointer(glm::vec2 screen);
    void ShowValue();

    float _value = 0.0f;
};

}  // namespace engine
