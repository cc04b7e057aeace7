#pragma once
// A check box.

#include "engine/base/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;

/// On or off; a click flips it. OnValueChanged is raised only when the state really
/// changes (setting the state it already has raises nothing). The Checkmark graphic is
/// shown exactly while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Shown while on.
    Handle<Graphic> Checkmark;
    /// With the new state.
    Event<bool> OnValueChanged;

    /// On or off now.
    bool IsOn() const { return _isOn; }
    /// Sets the state; raises OnValueChanged when it changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);

    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnEnable() override;
    /// Keeps the checkmark in step (it may be set after the toggle was enabled).
    void OnAfterFrame() override;

private:
    friend void RegisterUiTypes();
    void ShowCheckmark();

    bool _isOn = false;
};

}  // namespace engine
