#pragma once
// A button: a click while it is interactable.

#include "engine/base/event.h"
#include "engine/ui/selectable.h"

namespace engine {

/// Raises OnClick for a click (press and release on it) while it is interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    /// Listeners stay while their Subscription lives; OnClick.Clear() drops them all.
    Event<> OnClick;

    /// Clicks it by code, as a click by the player would (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
