#pragma once
// The title screen of the menu: the main buttons, the options panel, the sound and
// slow-motion switches, the maker's links and the exit dialog.

#include <any>
#include <string>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "ui/screens/my_screen.h"
#include "ui/widgets/indicator.h"
#include "ui/widgets/my_button.h"

/// The first screen of the menu. A badge shows how many levels the player can buy now.
/// The two switches also feed a hidden code: 16 presses matching `_cheatValue`
/// (sound "0", slow motion "1") from the scene's start set the coins to 1,000,000.
class MainScreen : public MyScreen {
public:
    /// Shows the screen and brings the levels badge up to date.
    float Show(const std::any& data) override;
    /// Appends one digit to the hidden-code sequence and tests it.
    void CheckForCheat(bool bit);
    /// The digits entered since the scene started.
    const std::string& CheatBits() const { return _cheatBits; }

    /// The hidden code: 16 digits "0" or "1".
    std::string _cheatValue = "1111111111111111";
    /// Web addresses of the maker's store page and groups (configuration).
    std::string _moreGamesUrl;
    std::string _fbUrl;
    std::string _vkUrl;

    /// The online browser and the replay list belong to their own layers; the scene
    /// names them here (a button without its screen does nothing).
    engine::Handle<BaseScreen> _onlineLevelsScreen;
    engine::Handle<BaseScreen> _replaysScreen;

    engine::Handle<engine::TextLabel> _titleText;
    engine::Handle<engine::GameObject> _buttons;
    engine::Handle<MyButton> _playButton;
    engine::Handle<MyButton> _levelsButton;
    engine::Handle<MyButton> _replaysButton;
    engine::Handle<MyButton> _exitButton;
    engine::Handle<Indicator> _levelsIndicator;
    engine::Handle<MyButton> _optionsButton;
    engine::Handle<MyButton> _customizationButton;
    engine::Handle<engine::RectTransform> _optionsButtonsTransform;
    engine::Handle<MyButton> _soundButton;
    engine::Handle<engine::GameObject> _soundOnImage;
    engine::Handle<engine::GameObject> _soundOffImage;
    engine::Handle<MyButton> _slowmoButton;
    engine::Handle<engine::GameObject> _slowmoOnImage;
    engine::Handle<engine::GameObject> _slowmoOffImage;
    engine::Handle<MyButton> _statisticsButton;
    engine::Handle<MyButton> _moreGamesButton;
    engine::Handle<MyButton> _FBButton;
    engine::Handle<MyButton> _VKButton;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine FirstFrame();
    void UpdateSwitchImages();
    void ToggleSound();
    void ToggleSlowMo();
    void FoldOptions();
    static void AskToOpen(const std::string& key, const std::string& url);

    std::string _cheatBits;
    engine::Tween _tween;
    bool _wired = false;
};
