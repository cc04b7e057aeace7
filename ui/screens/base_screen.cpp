/*
 * Shows and hides a menu screen by switching its object active or inactive, and wires one optional
 * button to open another screen through ScreenManager.
 */
#include "ui/screens/base_screen.h"

#include "engine/core/game_object.h"
#include "ui/screens/screen_manager.h"

float BaseScreen::Show(const std::any&) {
    Owner().SetActive(true);
    return 0.0f;
}

float BaseScreen::Hide() {
    Owner().SetActive(false);
    return 0.0f;
}

void BaseScreen::OnCreate() {
    if (_showScreenButton && _screenToShow) BindShowScreenButton();
}

void BaseScreen::BindShowScreenButton() {
    MyButton* button = _showScreenButton.Get();
    if (!button) return;
    button->RemoveOnClickAllListeners();
    if (!_screenToShow) return;
    // The listener holds a handle, so a click after the target is gone does nothing.
    engine::Handle<BaseScreen> target = _screenToShow;
    button->AddOnClickListener([target] {
        if (BaseScreen* screen = target.Get()) ScreenManager::Show(*screen, {});
    });
}
