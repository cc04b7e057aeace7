/*
 * Fills a browser entry in two stages. Init shows the listing's texts with the loading sign on and
 * the button disabled; SetCustomLevel then swaps the sign for the picture and enables the button,
 * so it has to come after Init. A click passes through Click, which runs the action stored by
 * Init.
 */
#include "net/browser/online_level_item.h"

#include <charconv>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite.h"

std::string FormatLevelRate(float rate) {
    // NaN and infinity are shown as 0.0.
    if (!std::isfinite(rate)) rate = 0.0f;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(rate),
                                      std::chars_format::fixed, 1);
    // A value too long for the 32 characters, such as 1e35 in fixed notation, also ends up as 0.0.
    if (result.ec != std::errc()) return "0.0";
    std::string text(buffer, result.ptr);
    // A small negative such as -0.04 rounds to "-0.0"; the sign is dropped.
    return text == "-0.0" ? "0.0" : text;
}

void OnlineLevelItem::OnCreate() {
    // A second call would add a second click listener, and one click would run the action twice.
    if (_bound) return;
    _bound = true;
    _button = engine::Handle<MyButton>(Owner().GetComponent<MyButton>());
    if (MyButton* button = _button.Get()) button->AddOnClickListener([this] { Click(); });
}

void OnlineLevelItem::OnFrame() {
    engine::UiImage* loading = _loadingImage.Get();
    if (!loading || !loading->Owner().ActiveSelf()) return;
    // Unscaled time keeps the sign turning when game time is slowed or stopped; at -180 degrees a
    // second, half a second turns it by -90.
    loading->Owner().GetTransform().Rotate({0.0f, 0.0f, _loadingImageSpeed * engine::Time::UnscaledDeltaTime()});
}

void OnlineLevelItem::Init(const LevelInfo& levelInfo, std::function<void()> onClickAction) {
    _levelInfo = levelInfo;
    if (engine::TextLabel* label = _levelName.Get()) label->SetText(_levelInfo.LevelName.value_or(""));
    if (engine::TextLabel* label = _playerName.Get()) label->SetText(_levelInfo.PlayerName.value_or(""));
    ShowRate();
    if (engine::TextLabel* label = _playedTimesText.Get()) label->SetText(std::to_string(_levelInfo.PlayedTimes));
    if (engine::UiImage* image = _image.Get()) image->Owner().SetActive(false);
    if (engine::UiImage* loading = _loadingImage.Get()) loading->Owner().SetActive(true);
    if (MyButton* button = _button.Get()) button->SetIsEnabled(false);
    _onClickAction = std::move(onClickAction);
}

void OnlineLevelItem::SetCustomLevel(std::shared_ptr<CustomLevel> level) {
    // A null level leaves the entry as it was, still loading if Init was the last call.
    if (!level) return;
    _customLevel = std::move(level);
    if (engine::UiImage* image = _image.Get()) {
        // Cleared first, so a reused entry does not keep its previous level's picture when the new
        // one has none.
        image->SpriteImage = nullptr;
        // The cache let only bounded PNG thumbnails through; a level without one, or
        // whose picture still fails to decode, is shown without a picture.
        if (_customLevel->Image && !_customLevel->Image->empty()) {
            try {
                image->SpriteImage = engine::Sprite::FromPng(*_customLevel->Image, 100.0f, {0.5f, 0.5f});
            } catch (const std::exception& error) {
                engine::Log::Warning("online level " + std::to_string(_levelInfo.Id) + ": thumbnail unreadable (" +
                                     error.what() + ")");
            }
        }
        image->Owner().SetActive(true);
    }
    if (engine::UiImage* loading = _loadingImage.Get()) loading->Owner().SetActive(false);
    if (MyButton* button = _button.Get()) button->SetIsEnabled(true);
}

void OnlineLevelItem::UpdateRate(float rate) {
    _levelInfo.Rate = rate;
    ShowRate();
}

bool OnlineLevelItem::IsClickable() const {
    const MyButton* button = _button.Get();
    // The button's state decides, because a reused entry still holds its old level after Init;
    // without a button, holding a level is enough.
    return button ? button->IsEnabled() : _customLevel != nullptr;
}

void OnlineLevelItem::Click() {
    if (!IsClickable() || !_customLevel) return;
    if (_onClickAction) _onClickAction();
}

void OnlineLevelItem::ShowRate() {
    if (engine::TextLabel* label = _ratingText.Get()) label->SetText(FormatLevelRate(_levelInfo.Rate));
}
