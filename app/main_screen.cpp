/*
 * Runs the title screen's buttons, switches and options panel. OnStart launches FirstFrame, which
 * wires the buttons once at the end of that frame and slides the title and main buttons in. A
 * press on either switch goes through the saved device data, then the images, and ends as a digit
 * of the hidden code. Tweens run on real time, since the menu behind may hold the time scale near
 * zero.
 */
#include "app/main_screen.h"

#include "app/app.h"
#include "app/customization_screen.h"
#include "app/levels_screen.h"
#include "app/statistics_screen.h"
#include "engine/base/log.h"
#include "engine/base/system.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "gameplay/audio/music_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"

namespace {

// Shared by the button's turn and the panel's resize so that both take equally long.
constexpr float FoldTime = 0.35f;

void Bind(const engine::Handle<MyButton>& button, MyButton::Action action) {
    if (MyButton* b = button.Get()) b->AddOnClickListener(std::move(action));
}

void Clear(const engine::Handle<MyButton>& button) {
    if (MyButton* b = button.Get()) b->RemoveAllListeners();
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// A move along one axis from `offset` away back to the object's place.
void SlideIn(engine::GameObject* object, bool horizontal, float offset) {
    if (!object) return;
    engine::Transform& t = object->GetTransform();
    // The resting place is read before the object is moved, as it is the tween's goal: with x at
    // 200 and an offset of 1000 the object starts at 1200 and returns to 200.
    const glm::vec3 place = t.Position();
    glm::vec3 start = place;
    (horizontal ? start.x : start.y) += offset;
    // Set at once, not by the tween, so the object already waits off its place during the 0.6
    // second delay.
    t.SetPosition(start);
    (horizontal ? engine::Tweens::MoveX(object, place.x, 0.25f) : engine::Tweens::MoveY(object, place.y, 0.25f))
        .SetDelay(0.6f)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenUpdate::RealTime);
}

}  // namespace

float MainScreen::Show(const std::any& data) {
    const float duration = MyScreen::Show(data);
    // Recounted at each show, since what the player can buy may have changed on another screen.
    if (Indicator* badge = _levelsIndicator.Get()) badge->SetValue(App::GetAvailableLevelsCount());
    return duration;
}

void MainScreen::OnStart() {
    MyScreen::OnStart();
    StartRoutine(FirstFrame());
}

engine::Routine MainScreen::FirstFrame() {
    co_await engine::WaitEndOfFrame();
    // Listeners add up, so a second run of this routine must not bind them again.
    if (_wired) co_return;
    _wired = true;
    Bind(_playButton, [] { ScreenManager::Show<LevelsScreen>(); });
    // The online browser and the replay list are screens of their own layers; the
    // buttons switch to whichever screen the scene gives them.
    Bind(_levelsButton, [this] {
        if (BaseScreen* screen = _onlineLevelsScreen.Get()) ScreenManager::Show(*screen, {});
    });
    Bind(_replaysButton, [this] {
        if (BaseScreen* screen = _replaysScreen.Get()) ScreenManager::Show(*screen, {});
    });
    Bind(_exitButton, [] { MessageBox::Show(Sl::GetValue("ExitDialog"), true, [] { engine::System::RequestQuit(); }); });
    if (engine::TextLabel* title = _titleText.Get()) SlideIn(&title->Owner(), false, 500.0f);
    SlideIn(_buttons.Get(), true, 1000.0f);
    UpdateSwitchImages();
    Bind(_optionsButton, [this] { FoldOptions(); });
    Bind(_customizationButton, [] { ScreenManager::Show<CustomizationScreen>(); });
    Bind(_soundButton, [this] { ToggleSound(); });
    Bind(_slowmoButton, [this] { ToggleSlowMo(); });
    Bind(_statisticsButton, [] { ScreenManager::Show<StatisticsScreen>(); });
    // The addresses are read at the click, so a value set after the wiring still counts.
    Bind(_moreGamesButton, [this] { AskToOpen("GooglePlayDialog", _moreGamesUrl); });
    Bind(_FBButton, [this] { AskToOpen("FBDialog", _fbUrl); });
    Bind(_VKButton, [this] { AskToOpen("VKDialog", _vkUrl); });
}

void MainScreen::OnDestroy() {
    for (const auto* button : {&_playButton, &_replaysButton, &_moreGamesButton, &_exitButton, &_soundButton,
                               &_slowmoButton, &_customizationButton})
        Clear(*button);
}

void MainScreen::UpdateSwitchImages() {
    DeviceData* device = App::GetDeviceData();
    // Without device data both switches show as on.
    const bool sound = !device || device->Sound.Value();
    const bool slowmo = !device || device->SlowMo.Value();
    SetShown(_soundOnImage, sound);
    SetShown(_soundOffImage, !sound);
    SetShown(_slowmoOnImage, slowmo);
    SetShown(_slowmoOffImage, !slowmo);
}

void MainScreen::ToggleSound() {
    if (DeviceData* device = App::GetDeviceData()) {
        device->Sound.SetValue(!device->Sound.Value());
        device->SaveAll();
    }
    // Must follow the change above, because the images are chosen from the stored value.
    UpdateSwitchImages();
    DeviceData* device = App::GetDeviceData();
    if (!device || device->Sound.Value()) {
        MusicManager::PlayMenuMusic();
    } else {
        MusicManager::StopMusic(true);
    }
    CheckForCheat(false);
}

void MainScreen::ToggleSlowMo() {
    if (DeviceData* device = App::GetDeviceData()) {
        device->SlowMo.SetValue(!device->SlowMo.Value());
        device->SaveAll();
    }
    UpdateSwitchImages();
    CheckForCheat(true);
}

void MainScreen::CheckForCheat(bool bit) {
    _cheatBits += bit ? '1' : '0';
    // The whole sequence is compared and nothing here resets it, so one wrong digit spoils the
    // code until the scene starts again: sixteen slow-motion presses match the default value, but
    // a sound press before them makes 17 digits. A further press after a match makes the string
    // longer, so the reward comes once.
    if (_cheatBits != _cheatValue) return;
    BaseGameData<PlayerData>::Save([](PlayerData& data) { data.SetCoins(1000000); });
    MessageBox::Show("You are smart enough to get\n1 000 000 coins!", false, nullptr);
}

void MainScreen::FoldOptions() {
    // A press during the animation is dropped: the panel's size would be read half-way and taken
    // for its full size.
    if (_tween.IsAlive()) return;
    engine::RectTransform* panel = _optionsButtonsTransform.Get();
    MyButton* button = _optionsButton.Get();
    if (!panel) return;
    const glm::vec2 size = panel->SizeDelta();
    engine::Handle<engine::RectTransform> handle(panel);
    if (panel->Owner().ActiveSelf()) {
        if (button)
            engine::Tweens::LocalRotate(&button->Owner(), {0, 0, 0}, FoldTime)
                .SetEase(engine::Ease::OutBack)
                .SetUpdate(engine::TweenUpdate::RealTime);
        _tween = engine::Tweens::Resize(panel, {size.x, 0.0f}, FoldTime)
                     .SetEase(engine::Ease::OutCubic)
                     .SetUpdate(engine::TweenUpdate::RealTime)
                     .OnComplete([handle, size] {
                         if (engine::RectTransform* rect = handle.Get()) {
                             rect->Owner().SetActive(false);
                             // Restores the full size on the hidden panel for the next opening to
                             // read. A panel of 300 by 400 shrinks to height 0, is switched off
                             // and goes back to 400; opening then reads 400, sets 0 and grows to
                             // 400 again.
                             rect->SetSizeDelta(size);
                         }
                     });
    } else {
        if (button)
            engine::Tweens::LocalRotate(&button->Owner(), {0, 0, -180}, FoldTime)
                .SetEase(engine::Ease::OutBack)
                .SetUpdate(engine::TweenUpdate::RealTime);
        panel->Owner().SetActive(true);
        panel->SetSizeDelta({size.x, 0.0f});
        _tween = engine::Tweens::Resize(panel, size, FoldTime)
                     .SetEase(engine::Ease::OutBack)
                     .SetUpdate(engine::TweenUpdate::RealTime);
    }
}

void MainScreen::AskToOpen(const std::string& key, const std::string& url) {
    // The address is copied into the callback, which may run after this call has returned.
    MessageBox::Show(Sl::GetValue(key), true, [url] {
        // Opened directly by the system, never through a shell.
        if (!engine::System::OpenUrl(url)) engine::Log::Warning("MainScreen: cannot open '" + url + "'");
    });
}
