/*
 * Pointer clicks and Press share one check before OnClick is raised.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
