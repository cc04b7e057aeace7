/*
 * Flips a stored state on clicks while interactable; SetIsOn updates the checkmark before raising
 * the event, and the enable and after-frame steps show it again.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (_isOn == on) return;
    _isOn = on;
    ShowCheckmark();
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::OnAfterFrame() {
    Selectable::OnAfterFrame();
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* mark = Checkmark.Get()) mark->SetEnabled(_isOn);
}

}  // namespace engine
