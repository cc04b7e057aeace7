/*
 * Runs a single modal box and the queue behind it. A request goes through Show, which either hands
 * it to Present or parks it in the queue while the box object is active. Present fills the widgets
 * and attaches the click handlers, a click lands in Pressed, and Pressed starts DoHide before it
 * runs the callbacks. CompleteHide then deactivates the box and feeds the next queued request back
 * into Show, which closes the loop. The queue and the tween factories are static, so they do not
 * belong to one box object.
 */
#include "ui/dialogs/message_box.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "ui/tween/tl.h"

namespace {


// Holds waiting requests, not the one on screen. A nullopt entry keeps its place in line and
// becomes a default config when its turn comes.
std::deque<std::optional<MessageBoxConfig>>& Queue() {
    static std::deque<std::optional<MessageBoxConfig>> queue;
    return queue;
}

engine::Tween RealTimeLinear(engine::Tween tween) {
    return tween.SetEase(engine::Ease::Linear).SetUpdate(engine::TweenUpdate::RealTime);
}

// Passed to Pressed as a plain int, where a value other than Ok or Cancel selects the Additional
// callbacks.
enum ButtonKind { Ok, Cancel, Additional };

}  // namespace

std::string MessageBox::OkDefaultText;
std::string MessageBox::CancelDefaultText;
std::string MessageBox::InputFieldDefaultText;
MessageBox::BackTween MessageBox::ShowBackTween;
MessageBox::PanelTween MessageBox::ShowPanelTween;
MessageBox::BackTween MessageBox::HideBackTween;
MessageBox::PanelTween MessageBox::HidePanelTween;

namespace {
// The defaults are in place before the first box is made.
struct DefaultTweens {
    // This object has to stay below the four factory definitions: statics in one source file are
    // constructed in order of definition, so the assignment needs the std::function members to
    // exist already.
    DefaultTweens() { MessageBox::UseDefaultTweens(); }
} defaultTweens;
}  // namespace

void MessageBox::UseDefaultTweens() {
    ShowBackTween = [](engine::UiImage& back) {
        // The target is the alpha recorded in OnCreate, because a finished hide leaves the tint at
        // 0. With a recorded 0.6, each show fades from 0 to 0.6. The lambda reads it and the show
        // time when it runs, so SetShowTime affects the next box.
        float alpha = Live() ? Live()->_backAlpha : back.Tint.a;
        back.Tint.a = 0.0f;
        return RealTimeLinear(engine::Tweens::Fade(&back, alpha, ShowTime()));
    };
    ShowPanelTween = [](engine::CanvasGroup& panel) {
        panel.Alpha = 0.0f;
        return RealTimeLinear(engine::Tweens::Fade(&panel, 1.0f, ShowTime()));
    };
    HideBackTween = [](engine::UiImage& back) {
        return RealTimeLinear(engine::Tweens::Fade(&back, 0.0f, HideTime()));
    };
    HidePanelTween = [](engine::CanvasGroup& panel) {
        return RealTimeLinear(engine::Tweens::Fade(&panel, 0.0f, HideTime()));
    };
}

// Three Show calls in a row on an idle box give 2 here, since the first is already on screen.
int MessageBox::QueuedCount() { return static_cast<int>(Queue().size()); }

void MessageBox::OnCreate() {
    // A duplicate must leave before the lines below, or it would empty the queue of the box that
    // holds the place.
    if (!ClaimInstance()) return;
    // Dialogs queued behind a box that is gone were never seen: they do not pop up in
    // the new box one after another.
    Queue().clear();
    if (_backImage) _backAlpha = _backImage->Tint.a;
}

void MessageBox::Show(std::optional<MessageBoxConfig> config) {
    MessageBox* box = Live();
    if (!box) {
        engine::Log::Warning("MessageBox is not existing!");
        return;
    }
    if (box->_root && box->_root->ActiveSelf()) {
        Queue().push_back(std::move(config));
        return;
    }
    box->Present(config ? std::move(*config) : MessageBoxConfig());
}

void MessageBox::Show(const std::string& header, const std::string& text, bool hasCancel,
                      MessageBoxConfig::Action onOkAction) {
    MessageBoxConfig config;
    config.SetHeader(header).SetText(text).SetOk(std::move(onOkAction));
    if (hasCancel) config.SetCancel();
    Show(std::move(config));
}

void MessageBox::Show(const std::string& text, bool hasCancel, MessageBoxConfig::Action onOkAction) {
    Show("", text, hasCancel, std::move(onOkAction));
}

void MessageBox::Present(MessageBoxConfig config) {
    // Stored first because everything below, and later Pressed, reads the member.
    _config = std::move(config);
    if (_root) _root->SetActive(true);
    // The scene's labels are read here, before SetText further down overwrites them.
    if (OkDefaultText.empty() && _okButton) OkDefaultText = _okButton->Text();
    if (CancelDefaultText.empty() && _cancelButton) CancelDefaultText = _cancelButton->Text();
    if (_inputField && InputFieldDefaultText.empty())
        if (auto* placeholder = dynamic_cast<engine::TextLabel*>(_inputField->Placeholder.Get()))
            InputFieldDefaultText = placeholder->Text;

    if (_headerText) {
        _headerText->Text = _config.Header;
        // Without a header its bar would stand empty: the bar goes with it.
        engine::GameObject& header = _headerText->Owner();
        engine::GameObject* bar = header.Parent();
        // Falls back to hiding the label alone when its parent is missing, has no image, or is the
        // panel itself; deactivating the panel would take the whole box with it.
        if (!bar || !bar->GetComponent<engine::UiImage>() || (_panel && bar == &_panel->Owner())) bar = &header;
        bar->SetActive(!_config.Header.empty());
    }
    if (_contentText) _contentText->Text = _config.Text;
    if (_image) {
        _image->Owner().SetActive(_config.Image != nullptr);
        _image->SpriteImage = _config.Image;
    }
    if (_cancelButton) _cancelButton->Owner().SetActive(_config.HasCancel);
    if (_okButton) _okButton->SetText(_config.OkName.empty() ? OkDefaultText : _config.OkName);
    if (_cancelButton) _cancelButton->SetText(_config.CancelName.empty() ? CancelDefaultText : _config.CancelName);

    // The listeners hold a handle rather than a raw pointer, so a click that arrives after the box
    // is gone does nothing.
    engine::Handle<MessageBox> self = this;
    auto handler = [self](int button) {
        return [self, button] {
            if (MessageBox* box = self.Get()) box->Pressed(button);
        };
    };
    if (_okButton) _okButton->AddOnClickListener(handler(Ok));
    if (_cancelButton) _cancelButton->AddOnClickListener(handler(Cancel));
    if (_additionalButton) {
        _additionalButton->Owner().SetActive(_config.HasAdditional);
        if (_config.HasAdditional) {
            _additionalButton->SetText(_config.AdditionalName);
            _additionalButton->AddOnClickListener(handler(Additional));
        }
    } else if (_config.HasAdditional) {
        engine::Log::Warning("MessageBox additional button is null", this);
    }
    if (_inputField) {
        _inputField->SetText("");
        _inputField->Owner().SetActive(_config.HasInput);
        if (_config.HasInput)
            if (auto* placeholder = dynamic_cast<engine::TextLabel*>(_inputField->Placeholder.Get()))
                placeholder->Text = _config.DefaultInputText.empty() ? InputFieldDefaultText : _config.DefaultInputText;
    } else if (_config.HasInput) {
        engine::Log::Warning("MessageBox input field is null", this);
    }
    if (ShowBackTween && _backImage) ShowBackTween(*_backImage);
    if (ShowPanelTween && _panel) ShowPanelTween(*_panel);
}

void MessageBox::DoHide() {
    MessageBox* box = Live();
    if (!box || !box->_root || !box->_root->ActiveSelf() || box->_isHiding) return;
    box->_isHiding = true;
    // Present adds listeners each time, so they are dropped here; otherwise the next box would
    // also fire the old ones. It also stops a second press during the fade.
    for (MyButton* button : {box->_okButton.Get(), box->_cancelButton.Get(), box->_additionalButton.Get()})
        if (button) button->RemoveOnClickAllListeners();
    std::vector<engine::Tween> tweens;
    if (HideBackTween && box->_backImage) tweens.push_back(HideBackTween(*box->_backImage));
    if (HidePanelTween && box->_panel) tweens.push_back(HidePanelTween(*box->_panel));
    // A factory may return a tween that is already over; those must not be chosen as the one to
    // wait for.
    std::erase_if(tweens, [](const engine::Tween& tween) { return !tween.IsAlive(); });
    box->_hideTween = TL::GetLongest(tweens);
    if (!box->_hideTween.IsAlive()) {
        box->CompleteHide();
        return;
    }
    engine::Handle<MessageBox> self = box;
    TL::OnComplete(box->_hideTween, [self] {
        if (MessageBox* hidden = self.Get()) hidden->CompleteHide();
    });
}

void MessageBox::CompleteHide() {
    // Both the tween's completion and OnFrame's check for a dead tween can lead here, and this
    // lets one of them through per hide.
    if (!_isHiding) return;
    // The root goes inactive before the Show below, which would otherwise put the request back in
    // the queue.
    if (_root) _root->SetActive(false);
    _isHiding = false;
    _hideTween = {};
    if (!Queue().empty()) {
        std::optional<MessageBoxConfig> next = std::move(Queue().front());
        Queue().pop_front();
        Show(std::move(next));
    }
}

void MessageBox::Hide() {
    // Cleared first, because a hide without a live tween completes inside DoHide and would bring
    // up the next request.
    Queue().clear();
    DoHide();
}

std::string MessageBox::InputText() const { return _inputField ? _inputField->Text() : std::string(); }

void MessageBox::Pressed(int button) {
    // The callbacks may show the next box, which replaces _config: run from a copy.
    MessageBoxConfig config = _config;
    DoHide();
    // These references point into the local copy, so they stay valid when a callback presents
    // another box. Run order is the button's action, OnHideAction, the button's input action, then
    // OnHideInputAction.
    const MessageBoxConfig::Action& first = button == Ok       ? config.OnOkAction
                                            : button == Cancel ? config.OnCancelAction
                                                               : config.OnAdditionalAction;
    const MessageBoxConfig::InputAction& third = button == Ok       ? config.OnOkInputAction
                                                 : button == Cancel ? config.OnCancelInputAction
                                                                    : config.OnAdditionalInputAction;
    std::string input = InputText();
    if (first) first();
    if (config.OnHideAction) config.OnHideAction();
    if (third) {
        if (_inputField) third(input);
        else engine::Log::Warning("MessageBox input field is null");
    }
    if (config.OnHideInputAction) {
        if (_inputField) config.OnHideInputAction(input);
        else engine::Log::Warning("MessageBox input field is null");
    }
}
