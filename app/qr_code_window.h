#pragma once
// A promotional window with a QR code of the game's web address.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_image.h"
#include "ui/widgets/my_button.h"

/// One window per process, kept across scene loads; a second copy destroys its own
/// object. The code is drawn on creation from `_address`. Nothing in the game opens
/// it yet; Show says what it does when something does.
class QRCodeWindow : public engine::Component {
public:
    /// Opens the window; with `isCheckForDontShow` the don't-show button is offered
    /// and an earlier don't-show choice keeps the window shut.
    static void Show(bool isCheckForDontShow);
    /// Closes it.
    static void Hide();
    /// The live window, or null.
    static QRCodeWindow* Instance();

    /// The address the code stands for.
    std::string _address = "https://flingdoll.example/";
    /// The image the code is drawn into.
    engine::Handle<engine::UiImage> _qrImage;
    engine::Handle<engine::GameObject> _root;
    engine::Handle<engine::GameObject> _window;
    engine::Handle<engine::UiImage> _black;
    engine::Handle<MyButton> _okButton;
    engine::Handle<MyButton> _dontShowButton;
    float _showTime = 0.35f;
    float _hideTime = 0.35f;

    /// The player chose not to see it again in this process.
    bool DontShow() const { return _dontShow; }
    /// A close is running.
    bool IsHiding() const { return _isHiding; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void DoShow(bool isCheckForDontShow);
    void DoHide();

    engine::Color _backColor = engine::Color::Black();
    bool _isHiding = false;
    bool _dontShow = false;
};
