/*
 * Keeps a single QR code window alive across scene loads and animates it open and shut. OnCreate
 * claims the instance, draws the code and leaves everything hidden at zero scale. The static Show
 * and Hide go through Instance to DoShow and DoHide. The root's active state and the hiding flag
 * keep an opening or closing from starting twice.
 */
#include "app/qr_code_window.h"

#include <exception>

#include "app/qr_code_picture.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/sprite.h"
#include "engine/tween/tweens.h"

namespace {

engine::Handle<QRCodeWindow> s_instance;

}  // namespace

QRCodeWindow* QRCodeWindow::Instance() {
    QRCodeWindow* window = s_instance.Get();
    return window && !window->IsDestroying() ? window : nullptr;
}

void QRCodeWindow::OnCreate() {
    // A later copy leaves before claiming the instance, so the first window keeps its state.
    if (Instance() && Instance() != this) {
        engine::World::Destroy(&Owner());
        return;
    }
    s_instance = this;
    if (engine::UiImage* black = _black.Get()) {
        // The tint's own alpha is kept as the goal of the fade-in before it is zeroed for the
        // start.
        _backColor = black->Tint;
        black->Tint.a = 0.0f;
    }
    if (engine::GameObject* window = _window.Get()) window->GetTransform().SetLocalScale({0, 0, 0});
    if (engine::UiImage* image = _qrImage.Get()) {
        try {
            image->SpriteImage = std::make_shared<engine::Sprite>(MakeQrCodeImage(_address), 100.0f,
                                                                  glm::vec2{0.5f, 0.5f}, "QR code");
        } catch (const std::exception& error) {
            // An address that cannot be drawn costs only the picture; the window still gets set
            // up.
            engine::Log::Warning(std::string("QRCodeWindow: ") + error.what());
        }
    }
    engine::World::KeepAcrossLoads(&Owner());
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
    if (engine::UiImage* black = _black.Get()) black->Owner().SetActive(false);
}

void QRCodeWindow::OnDestroy() {
    if (MyButton* ok = _okButton.Get()) ok->RemoveAllListeners();
    if (MyButton* dontShow = _dontShowButton.Get()) dontShow->RemoveAllListeners();
}

void QRCodeWindow::Show(bool isCheckForDontShow) {
    QRCodeWindow* window = Instance();
    if (!window) {
        engine::Log::Warning("QRCodeWindow is not existing!");
        return;
    }
    window->DoShow(isCheckForDontShow);
}

void QRCodeWindow::Hide() {
    if (QRCodeWindow* window = Instance()) window->DoHide();
}

void QRCodeWindow::DoShow(bool isCheckForDontShow) {
    if (MyButton* dontShow = _dontShowButton.Get()) dontShow->Owner().SetActive(isCheckForDontShow);
    // An earlier refusal counts only for callers that ask for the check; Show(false) opens
    // regardless.
    if (isCheckForDontShow && _dontShow) return;
    engine::GameObject* root = _root.Get();
    // The root stays active until a close has finished, so a Show during the closing animation is
    // ignored as well.
    if (!root || root->ActiveSelf()) return;
    root->SetActive(true);
    engine::UiImage* black = _black.Get();
    if (black) black->Owner().SetActive(true);
    if (MyButton* ok = _okButton.Get()) {
        // Each opening wires the buttons anew, so old listeners go first or one press would act
        // several times.
        ok->RemoveAllListeners();
        ok->AddOnClickListener([] { Hide(); });
    }
    if (MyButton* dontShow = _dontShowButton.Get()) {
        dontShow->RemoveAllListeners();
        engine::Handle<QRCodeWindow> self(this);
        dontShow->AddOnClickListener([self] {
            if (self) self->_dontShow = true;
            Hide();
        });
    }
    if (black) {
        // Ends any tween still on the overlay so that it cannot pull against the new fade.
        engine::Tweens::Kill(black);
        engine::Tweens::Fade(black, _backColor.a, _showTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::RealTime);
    }
    if (engine::GameObject* window = _window.Get()) {
        engine::Tweens::Kill(window);
        engine::Tweens::Scale(window, 1.0f, _showTime)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::TweenUpdate::RealTime);
    }
}

void QRCodeWindow::DoHide() {
    engine::GameObject* window = _window.Get();
    if (!window || !window->ActiveInHierarchy() || _isHiding) return;
    _isHiding = true;
    if (MyButton* ok = _okButton.Get()) ok->RemoveAllListeners();
    if (engine::UiImage* black = _black.Get())
        engine::Tweens::Fade(black, 0.0f, _hideTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenUpdate::RealTime);
    engine::Handle<QRCodeWindow> self(this);
    engine::Tween scale = engine::Tweens::Scale(window, 0.0f, _hideTime)
                              .SetEase(engine::Ease::InCubic)
                              .SetUpdate(engine::TweenUpdate::RealTime);
    auto finish = [self] {
        // The window may be destroyed while it shrinks.
        QRCodeWindow* w = self.Get();
        if (!w) return;
        if (engine::GameObject* root = w->_root.Get()) root->SetActive(false);
        if (engine::UiImage* black = w->_black.Get()) black->Owner().SetActive(false);
        w->_isHiding = false;
    };
    // With no tween, nothing would call finish, and the hiding flag would stay set and block every
    // later close.
    if (!scale) {
        finish();
        return;
    }
    scale.OnComplete(finish);
}
