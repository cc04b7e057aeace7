#pragma once
// A light notice that slides down, stays a few seconds and slides back out by itself.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "ui/dialogs/kept_dialog.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "ui/widgets/my_button.h"

/// What one popup shows and runs. A button is shown exactly when its callback is set.
class PopupBoxConfig {
public:
    /// A callback without argument.
    using Action = std::function<void()>;

    std::string Text;                       ///< the notice
    std::shared_ptr<engine::Sprite> Image;  ///< an optional picture
    Action OnOkAction;                      ///< run by OK (and shows it)
    Action OnCancelAction;                  ///< run by Cancel (and shows it)
    Action OnHideAction;                    ///< run by either button

    /// Sets Text.
    PopupBoxConfig& SetText(std::string text) { Text = std::move(text); return *this; }
    /// Sets Image.
    PopupBoxConfig& SetImage(std::shared_ptr<engine::Sprite> image) { Image = std::move(image); return *this; }
    /// Sets OnOkAction.
    PopupBoxConfig& SetOk(Action action) { OnOkAction = std::move(action); return *this; }
    /// Sets OnCancelAction.
    PopupBoxConfig& SetCancel(Action action) { OnCancelAction = std::move(action); return *this; }
    /// Sets OnHideAction.
    PopupBoxConfig& SetOnHide(Action action) { OnHideAction = std::move(action); return *this; }
};

/// The popup, kept across scene loads and reached through class-wide operations, with
/// a first-in, first-out queue like the message box. It hides itself `_duration`
/// seconds of real time after it was shown, or when a button is pressed; callers
/// cannot dismiss it. A hide whose tween is missing or dies ends at once.
class PopupBox : public KeptDialog<PopupBox> {
public:
    /// Starts a tween on the panel's group and returns it (none: no tween).
    using PanelTween = std::function<engine::Tween(engine::CanvasGroup& panel)>;

    /// Shows a popup, or queues the request while one is on screen; nullopt is an empty
    /// one. Without a popup: a warning, dropped.
    static void Show(std::optional<PopupBoxConfig> config);
    /// A popup with the text and the OK and Cancel callbacks (either may be none).
    static void Show(const std::string& text, PopupBoxConfig::Action onOkAction,
                     PopupBoxConfig::Action onCancelAction);


    /// The replaceable slide factories; each may be set to none.
    static PanelTween ShowPanelTween;
    static PanelTween HidePanelTween;  ///< The slide-out.
    /// Puts back the default slides (256 units, cubic, real time).
    static void UseDefaultTweens();

protected:
    void OnCreate() override;

private:
    friend void RegisterUiToolkitTypes();
    friend class KeptDialog<PopupBox>;
    void Present(PopupBoxConfig config);
    void Hide();
    void CompleteHide();
    void Pressed(bool ok);

    engine::Handle<engine::CanvasGroup> _panel;
    engine::Handle<engine::TextLabel> _text;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<MyButton> _okButton;
    engine::Handle<MyButton> _cancelButton;
    float _duration = 3.0f;
    std::optional<float> _posY;
    PopupBoxConfig _config;
};
