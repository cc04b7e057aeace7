#pragma once
// The run scene's offer of coins for watching a rewarded video.

#include <functional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/services/video_ads.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_image.h"
#include "ui/widgets/dynamic_text.h"
#include "ui/widgets/my_button.h"

/// Offers 250 + 10 x GoalIndex coins. A video watched to the end pays once: while a
/// video is on screen further taps of the watch button are ignored, and after the
/// payment both buttons stay off. The animations run on game time.
class FreeCoinsWindow : public engine::Component {
public:
    /// The offer for a goal index.
    static int Offer(int goalIndex) { return 250 + 10 * goalIndex; }
    /// Opens the window; `onSuccesAction` runs after a paid reward. Ignored while open.
    void Show(std::function<void()> onSuccesAction);
    /// Closes the window; ignored while hidden or still opening.
    void Hide();
    /// True from Show until Hide starts.
    bool IsVisible() const { return _isVisible; }
    /// A video was asked for and has not reported yet.
    bool IsWaitingForVideo() const { return _isWaitingForVideo; }
    /// The watch button's action: asks for the rewarded video "rewardedVideo".
    void Watch();

    engine::Handle<MyButton> _watchButton;
    engine::Handle<MyButton> _cancelButton;
    engine::Handle<DynamicText> _coinsText;
    engine::Handle<engine::UiImage> _black;
    float _showTime = 0.25f;
    engine::Ease _showType = engine::Ease::OutBack;
    float _hideTime = 0.25f;
    engine::Ease _hideType = engine::Ease::OutExpo;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnVideo(engine::AdResult result);
    engine::Routine GenerateCoins();
    void SetButtonsInteractable(bool interactable);

    engine::Color _blackColor = engine::Color::Black();
    std::function<void()> _onSuccesAction;
    bool _isVisible = false;
    bool _isWaitingForVideo = false;
    bool _isPaying = false;
};
