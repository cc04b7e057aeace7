/*
 * Shows one timed notice at a time. Present fills the widgets, starts the slide-in and sets a
 * delay that calls Hide; a button press reaches the same Hide earlier through Pressed.
 * CompleteHide then switches the root off and presents the next queued request. Callbacks run only
 * from Pressed, so a popup that times out runs none of them, OnHideAction included.
 */
#include "ui/dialogs/popup_box.h"

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "foundation/utilities/ks_utilites.h"
#include "ui/tween/tl.h"

namespace {


std::deque<std::optional<PopupBoxConfig>>& Queue() {
    static std::deque<std::optional<PopupBoxConfig>> queue;
    return queue;
}

/// How far above its resting place the panel slides from, in its local units.
constexpr float SlideHeight = 256.0f;

}  // namespace

// Defined above `defaultTweens`, whose constructor assigns to both; the reverse order would assign
// to functions not yet constructed.
PopupBox::PanelTween PopupBox::ShowPanelTween;
PopupBox::PanelTween PopupBox::HidePanelTween;

namespace {
struct DefaultTweens {
    DefaultTweens() { PopupBox::UseDefaultTweens(); }
} defaultTweens;
}  // namespace

void PopupBox::UseDefaultTweens() {
    ShowPanelTween = [](engine::CanvasGroup& panel) {
        engine::Transform& transform = panel.GetTransform();
        PopupBox* box = Live();
        // The resting height is read once, before the panel is first moved. With a rest of 100 the
        // panel starts at 356 and a hide leaves it at 356; reading it again on the next show would
        // take 356 as the rest and move the panel 256 higher each time.
        if (box && !box->_posY) box->_posY = transform.LocalPosition().y;
        float rest = box && box->_posY ? *box->_posY : transform.LocalPosition().y;
        glm::vec3 position = transform.LocalPosition();
        position.y = rest + SlideHeight;
        transform.SetLocalPosition(position);
        return engine::Tweens::LocalMoveY(&panel.Owner(), rest, ShowTime())
            .SetEase(engine::Ease::OutCubic)
            .SetUpdate(engine::TweenUpdate::RealTime);
    };
    HidePanelTween = [](engine::CanvasGroup& panel) {
        PopupBox* box = Live();
        // `_posY` is filled only by the default show tween, so after a custom one the rest counts
        // as 0 and the panel slides to 256.
        float rest = box && box->_posY ? *box->_posY : 0.0f;
        return engine::Tweens::LocalMoveY(&panel.Owner(), rest + SlideHeight, HideTime())
            .SetEase(engine::Ease::InCubic)
            .SetUpdate(engine::TweenUpdate::RealTime);
    };
}


void PopupBox::OnCreate() {
    if (!ClaimInstance()) return;
}

void PopupBox::Show(std::optional<PopupBoxConfig> config) {
    PopupBox* box = Live();
    if (!box) {
        engine::Log::Warning("PopupBox is not existing!");
        return;
    }
    // Still true during the slide-out, so requests made then wait for CompleteHide.
    if (box->_root && box->_root->ActiveSelf()) {
        Queue().push_back(std::move(config));
        return;
    }
    box->Present(config ? std::move(*config) : PopupBoxConfig());
}

void PopupBox::Show(const std::string& text, PopupBoxConfig::Action onOkAction,
                    PopupBoxConfig::Action onCancelAction) {
    // An empty callback leaves its button hidden, because Present shows each button only when its
    // callback is set.
    Show(PopupBoxConfig().SetText(text).SetOk(std::move(onOkAction)).SetCancel(std::move(onCancelAction)));
}

void PopupBox::Present(PopupBoxConfig config) {
    _config = std::move(config);
    if (_root) _root->SetActive(true);
    if (_text) _text->Text = _config.Text;
    if (_image) {
        _image->Owner().SetActive(_config.Image != nullptr);
        _image->SpriteImage = _config.Image;
    }
    engine::Handle<PopupBox> self = this;
    if (_okButton) {
        _okButton->Owner().SetActive(static_cast<bool>(_config.OnOkAction));
        _okButton->AddOnClickListener([self] {
            if (PopupBox* box = self.Get()) box->Pressed(true);
        });
    }
    if (_cancelButton) {
        _cancelButton->Owner().SetActive(static_cast<bool>(_config.OnCancelAction));
        _cancelButton->AddOnClickListener([self] {
            if (PopupBox* box = self.Get()) box->Pressed(false);
        });
    }
    if (ShowPanelTween && _panel) ShowPanelTween(*_panel);
    // The time counts from here, so it includes the slide-in.
    KSUtilites::DelayRealtime(this, _duration, [self] {
        if (PopupBox* box = self.Get()) box->Hide();
    });
}

void PopupBox::Hide() {
    if (!_root || !_root->ActiveSelf() || _isHiding) return;
    _isHiding = true;
    // A delay left over from this popup would cut the next one short: closed at 1 second of 3, it
    // would still fire 2 seconds later.
    StopAllRoutines();
    // Present adds listeners on every show, so they must be gone before the next one, and clicks
    // during the slide-out must not reach Pressed.
    if (_okButton) _okButton->RemoveOnClickAllListeners();
    if (_cancelButton) _cancelButton->RemoveOnClickAllListeners();
    _hideTween = HidePanelTween && _panel ? HidePanelTween(*_panel) : engine::Tween();
    if (!_hideTween.IsAlive()) {
        CompleteHide();
        return;
    }
    engine::Handle<PopupBox> self = this;
    TL::OnComplete(_hideTween, [self] {
        if (PopupBox* box = self.Get()) box->CompleteHide();
    });
}

void PopupBox::CompleteHide() {
    if (!_isHiding) return;
    // Both states are reset before Show, which would queue the request again if the root were
    // still active.
    if (_root) _root->SetActive(false);
    _isHiding = false;
    _hideTween = {};
    if (!Queue().empty()) {
        std::optional<PopupBoxConfig> next = std::move(Queue().front());
        Queue().pop_front();
        Show(std::move(next));
    }
}

void PopupBox::Pressed(bool ok) {
    // Hide can complete at once and present the next popup, which overwrites `_config`; the copy
    // keeps the callbacks of the popup that was pressed.
    PopupBoxConfig config = _config;
    Hide();
    if (ok && config.OnOkAction) config.OnOkAction();
    if (!ok && config.OnCancelAction) config.OnCancelAction();
    if (config.OnHideAction) config.OnHideAction();
}
