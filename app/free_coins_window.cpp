/*
 * Runs the offer of coins for a rewarded video, from opening to payment. Show fills in the offer
 * and animates the window in, Watch requests the video, OnVideo checks the result, and
 * GenerateCoins pays, closes the window and runs the caller's action. Three flags guard this path:
 * one for being open, one for a pending video and one for a payment made in this opening.
 * Callbacks hold handles, so they do nothing if the window has been destroyed.
 */
#include "app/free_coins_window.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "gameplay/run/game.h"

namespace {

constexpr const char* RewardedPlacement = "rewardedVideo";

}  // namespace

void FreeCoinsWindow::OnCreate() {
    // Remembered here because Show and Hide overwrite the tint's alpha; the fade-in needs the
    // original value as its target.
    if (engine::UiImage* black = _black.Get()) _blackColor = black->Tint;
    engine::Handle<FreeCoinsWindow> self(this);
    if (MyButton* watch = _watchButton.Get())
        watch->AddOnClickListener([self] {
            if (self) self->Watch();
        });
    if (MyButton* cancel = _cancelButton.Get())
        cancel->AddOnClickListener([self] {
            if (self) self->Hide();
        });
}

void FreeCoinsWindow::OnDestroy() {
    if (MyButton* watch = _watchButton.Get()) watch->RemoveAllListeners();
    if (MyButton* cancel = _cancelButton.Get()) cancel->RemoveAllListeners();
}

void FreeCoinsWindow::Show(std::function<void()> onSuccesAction) {
    if (_isVisible) return;
    _isVisible = true;
    // Reset here and nowhere else, so after a payment the flag stays set until the window is
    // opened again. The waiting flag is left alone: a request still pending keeps blocking a new
    // one.
    _isPaying = false;
    _onSuccesAction = std::move(onSuccesAction);
    Owner().SetActive(true);
    SetButtonsInteractable(true);
    GetTransform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(&Owner(), 1.0f, _showTime).SetEase(_showType);
    if (engine::UiImage* black = _black.Get()) {
        black->Owner().SetActive(true);
        black->Tint = engine::Color{_blackColor.r, _blackColor.g, _blackColor.b, 0.0f};
        engine::Tweens::Fade(black, _blackColor.a, _showTime).SetEase(engine::Ease::Linear);
    }
    const auto data = BaseGameData<PlayerData>::Cached();
    // The offer for goal index 7 is 250 + 70 = 320; without player data index 0 gives 250.
    // GenerateCoins reads the amount back from this text, so the number shown is the number paid.
    if (DynamicText* text = _coinsText.Get()) text->Clear(Offer(data ? data->GoalIndex() : 0));
}

void FreeCoinsWindow::Watch() {
    // One video at a time, and one payment per opening: a second tap while the video
    // runs (or its result is on its way) must not start a second reward.
    if (!_isVisible || _isWaitingForVideo || _isPaying) return;
    _isWaitingForVideo = true;
    engine::Handle<FreeCoinsWindow> self(this);
    engine::VideoAds::Show(RewardedPlacement, [self](engine::AdResult result) {
        if (FreeCoinsWindow* window = self.Get()) window->OnVideo(result);
    });
}

void FreeCoinsWindow::OnVideo(engine::AdResult result) {
    // Cleared before the result is checked, so after an unfinished video the player can try again.
    _isWaitingForVideo = false;
    if (result != engine::AdResult::Finished || _isPaying || !_isVisible) return;
    _isPaying = true;
    StartRoutine(GenerateCoins());
}

engine::Routine FreeCoinsWindow::GenerateCoins() {
    // Turns off the cancel button too, so a tap cannot close the window during the payment.
    SetButtonsInteractable(false);
    co_await engine::WaitSeconds(0.5);
    DynamicText* text = _coinsText.Get();
    const int offer = text ? text->Value() : 0;
    // With a run in progress the coins go through the Game object; otherwise they are written
    // straight to the saved player data.
    if (Game* game = Game::Instanse()) {
        game->AddCoins(offer);
    } else {
        BaseGameData<PlayerData>::Save([offer](PlayerData& data) { data.AddCoins(offer); });
    }
    if (text) text->SetValue(0);
    co_await engine::WaitSeconds(2.0);
    Hide();
    if (_onSuccesAction) {
        // Moved out and cleared before the call, so the action may store a new one through Show
        // without it being wiped afterwards.
        auto action = std::move(_onSuccesAction);
        _onSuccesAction = nullptr;
        action();
    }
}

void FreeCoinsWindow::Hide() {
    // A tween on the window here means it is still opening, and the request is dropped.
    if (!_isVisible || engine::Tweens::IsTweening(&Owner())) return;
    _isVisible = false;
    engine::Handle<FreeCoinsWindow> self(this);
    // The objects are switched off when the shrink ends; doing it at once would cut the animation
    // short. IsVisible already reports false by then.
    engine::Tweens::Scale(&Owner(), 0.0f, _hideTime).SetEase(_hideType).OnComplete([self] {
        FreeCoinsWindow* window = self.Get();
        if (!window) return;
        if (engine::UiImage* black = window->_black.Get()) black->Owner().SetActive(false);
        window->Owner().SetActive(false);
    });
    if (engine::UiImage* black = _black.Get())
        engine::Tweens::Fade(black, 0.0f, _hideTime).SetEase(engine::Ease::Linear);
}

void FreeCoinsWindow::SetButtonsInteractable(bool interactable) {
    for (MyButton* button : {_watchButton.Get(), _cancelButton.Get()})
        if (button)
            if (engine::Button* widget = button->GetButton()) widget->Interactable = interactable;
}
