#pragma once
// The game's one modal dialog, with a first-in, first-out queue of requests.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "ui/dialogs/kept_dialog.h"
#include "ui/dialogs/message_box_config.h"
#include "ui/widgets/my_button.h"

/// A header, a text, an optional picture, OK, optional Cancel and third buttons and
/// an optional text input. The box object is kept across scene loads and reached
/// through class-wide operations; the first one made claims the place and later ones
/// destroy themselves. A request made while a box is shown or hiding waits in the
/// queue. Every button starts the hide, then runs the config's callbacks. A hide waits
/// for its longest tween, or ends at once when there is none to wait for (missing,
/// killed, already finished). Main thread only.
class MessageBox : public KeptDialog<MessageBox> {
public:
    /// Starts a tween on the backdrop and returns it (none: no tween).
    using BackTween = std::function<engine::Tween(engine::UiImage& back)>;
    /// Starts a tween on the panel's group and returns it.
    using PanelTween = std::function<engine::Tween(engine::CanvasGroup& panel)>;

    /// Shows the box, or queues the request while one is on screen; nullopt shows a
    /// default config (empty texts, OK only). Without a box: a warning, dropped.
    static void Show(std::optional<MessageBoxConfig> config);
    /// A box with header, text, OK running `onOkAction` and, with `hasCancel`, Cancel
    /// without a callback.
    static void Show(const std::string& header, const std::string& text, bool hasCancel,
                     MessageBoxConfig::Action onOkAction);
    /// The same with an empty header.
    static void Show(const std::string& text, bool hasCancel, MessageBoxConfig::Action onOkAction);
    /// Empties the queue, then hides the box on screen without running its callbacks.
    static void Hide();

    /// Requests waiting in the queue.
    static int QueuedCount();

    /// OK's label when a config gives none; filled from the scene while empty.
    static std::string OkDefaultText;
    /// Cancel's label when a config gives none; filled from the scene while empty.
    static std::string CancelDefaultText;
    /// The input's placeholder when a config gives none; filled from the scene.
    static std::string InputFieldDefaultText;
    /// The replaceable tween factories; each may be set to none.
    static BackTween ShowBackTween;
    static PanelTween ShowPanelTween;   ///< The panel's show tween.
    static BackTween HideBackTween;     ///< The backdrop's hide tween.
    static PanelTween HidePanelTween;   ///< The panel's hide tween.
    /// Puts back the default factories (linear fades in real time).
    static void UseDefaultTweens();

protected:
    void OnCreate() override;

private:
    friend void RegisterUiToolkitTypes();
    friend class KeptDialog<MessageBox>;
    static void DoHide();
    void CompleteHide();
    void Present(MessageBoxConfig config);
    void Pressed(int button);
    std::string InputText() const;

    engine::Handle<engine::UiImage> _backImage;
    engine::Handle<engine::CanvasGroup> _panel;
    engine::Handle<engine::TextLabel> _headerText;
    engine::Handle<engine::TextLabel> _contentText;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<MyButton> _okButton;
    engine::Handle<MyButton> _cancelButton;
    engine::Handle<MyButton> _additionalButton;
    engine::Handle<engine::InputField> _inputField;
    float _backAlpha = 1.0f;
    MessageBoxConfig _config;
};
