#pragma once
// The menu screens' common base: a fade in and out through the tween presets.

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "ui/screens/base_screen.h"

/// A screen that fades in with the preset "ScreenShow" and out with "ScreenHide",
/// both on real time. The manager waits for the show; the old screen fades out while
/// the new one fades in, no longer interactable, and is deactivated when its fade
/// ends, or at once when there is no fade to wait for (missing preset, killed tween).
/// A screen shown again while it still fades out stays shown.
class MyScreen : public BaseScreen {
public:
    /// Activates, makes the group interactable, re-binds the show-screen button and
    /// plays "ScreenShow"; returns that tween's full length (0 without one).
    float Show(const std::any& data) override;
    /// Makes the group not interactable and plays "ScreenHide"; returns 0.
    float Hide() override;

protected:
    /// Ends a hide whose tween is gone without completing (killed or its target lost).
    void OnFrame() override;

    friend void RegisterUiToolkitTypes();
    /// The screen's fading group; the one on the screen's own object when unset.
    engine::Handle<engine::CanvasGroup> _canvasGroup;

private:
    void FinishHide(unsigned hideNumber);

    engine::Tween _hideTween;
    bool _isHiding = false;
    /// Counts hides, so the completion of an old hide cannot end a newer show.
    unsigned _hideNumber = 0;
};
