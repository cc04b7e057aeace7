#pragma once
// A full-size menu screen that the screen manager shows one at a time.

#include <any>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/widgets/my_button.h"

/// A screen below a ScreenManager: shown by activating its object, hidden by
/// deactivating it. It may carry one button that switches to another screen.
class BaseScreen : public engine::Component {
public:
    /// Shows the screen with the caller's data (may be empty); returns the seconds the
    /// manager waits before it accepts the next switch.
    virtual float Show(const std::any& data);
    /// Hides the screen; returns the seconds the manager waits before the show step.
    virtual float Hide();

protected:
    /// Binds the show-screen button when both it and its target are set.
    void OnCreate() override;
    /// Empties the button's click list and adds the one listener that shows
    /// `_screenToShow`, so after any number of shows it carries exactly one.
    void BindShowScreenButton();

    friend void RegisterUiToolkitTypes();
    /// The button on this screen that opens `_screenToShow` (may be unset).
    engine::Handle<MyButton> _showScreenButton;
    /// The screen the button opens (may be unset).
    engine::Handle<BaseScreen> _screenToShow;
};
