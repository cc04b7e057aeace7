/*
 * Runs a menu screen's fades as tweens and deactivates its object when a fade-out ends. That end
 * can come from the tween's completion, from Hide itself when no tween started, or from the check
 * in OnFrame, and each goes through FinishHide, which acts at most once per hide.
 */
#include "ui/screens/my_screen.h"

#include "engine/core/game_object.h"
#include "ui/tween/tl.h"

float MyScreen::Show(const std::any&) {
    if (!_canvasGroup) _canvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    // A hide still running must neither finish this show nor leave it half faded.
    ++_hideNumber;
    _isHiding = false;
    if (_hideTween.IsAlive()) _hideTween.Kill();
    _hideTween = {};
    Owner().SetActive(true);
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (group) {
        group->Alpha = 1.0f;
        group->Interactable = true;
    }
    if (_showScreenButton) BindShowScreenButton();
    if (!group) return 0.0f;
    engine::Tween show = TL::Play("ScreenShow", &group->Owner());
    show.SetUpdate(engine::TweenUpdate::RealTime);
    return show.IsAlive() ? show.Delay() + show.Duration(true) : 0.0f;
}

float MyScreen::Hide() {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        Owner().SetActive(false);
        return 0.0f;
    }
    group->Alpha = 1.0f;
    group->Interactable = false;
    // Show raises the number too: if hide 3 is followed by a show, the count is 4 and a late
    // completion still carrying 3 is refused.
    unsigned hideNumber = ++_hideNumber;
    _isHiding = true;
    _hideTween = TL::Play("ScreenHide", &group->Owner());
    _hideTween.SetUpdate(engine::TweenUpdate::RealTime);
    engine::Handle<MyScreen> self = this;
    TL::OnComplete(_hideTween, [self, hideNumber] {
        if (MyScreen* screen = self.Get()) screen->FinishHide(hideNumber);
    });
    // Without a live tween no completion would come, so the hide ends here.
    if (!_hideTween.IsAlive()) FinishHide(hideNumber);
    return 0.0f;
}

void MyScreen::OnFrame() {
    if (_isHiding && !_hideTween.IsAlive()) FinishHide(_hideNumber);
}

void MyScreen::FinishHide(unsigned hideNumber) {
    if (!_isHiding || hideNumber != _hideNumber) return;
    _isHiding = false;
    _hideTween = {};
    Owner().SetActive(false);
}
