/*
 * Shows the details of one entry and turns the player's changes into requests and record updates.
 * Show copies the entry's data into the widgets and sets the slider from the stored rating;
 * CheckRateLevel later compares the two and sends only a difference, from both Hide and Play.
 * Favourite changes go to the local record through Store::Save. Deletion is only announced as an
 * event, and its listener does the work.
 */
#include "net/browser/online_level_panel.h"

#include <algorithm>
#include <cmath>

#include "app/main_menu.h"
#include "engine/core/game_object.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/player/player_data.h"
#include "net/browser/online_level_item.h"
#include "net/client/net_client.h"
#include "net/protocol/level_exchange_packets.h"
#include "ui/tween/tl.h"
#include "ui/tween/tl_names.h"

namespace {

using Store = BaseGameData<PlayerData>;

// Without a cached record the rating counts as 0, so a slider at 1 or above is then seen as
// changed.
std::uint8_t StoredRate(std::int32_t id) {
    const auto data = Store::Cached();
    return data ? data->GetOnlineLevelRate(id) : 0;
}

bool IsOwn(std::int32_t id) {
    const auto data = Store::Cached();
    if (!data) return false;
    const auto& own = data->GetMyOnlineLevelsIds();
    return std::find(own.begin(), own.end(), id) != own.end();
}

bool IsFavorite(std::int32_t id) {
    const auto data = Store::Cached();
    if (!data) return false;
    const auto& favorites = data->GetFavoriteOnlineLevelsIds();
    return std::find(favorites.begin(), favorites.end(), id) != favorites.end();
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->Owner().SetActive(shown);
}

}  // namespace

void OnlineLevelPanel::OnCreate() {
    if (_bound) return;
    _bound = true;
    if (MyButton* button = _closeButton.Get()) button->AddOnClickListener([this] { Hide(); });
    if (MyButton* button = _playButton.Get()) button->AddOnClickListener([this] { Play(); });
    if (MyButton* button = _deleteButton.Get()) button->AddOnClickListener([this] { Delete(); });
    if (engine::Toggle* toggle = _addToFavoriteToggle.Get())
        _favoriteChanged = toggle->OnValueChanged.Add([this](bool on) { FavoriteChanged(on); });
    if (engine::Slider* slider = _ratingSlider.Get())
        _sliderChanged = slider->OnValueChanged.Add([this](float value) { SliderChanged(value); });
}

bool OnlineLevelPanel::IsOpen() const { return Owner().ActiveSelf(); }

void OnlineLevelPanel::Show(OnlineLevelItem& levelItem) {
    // The window stays active while its hide tween runs, so a Show during that time is ignored
    // too.
    if (IsOpen()) return;
    // Makes the number held by an earlier hide stale: if that hide took 2, this makes it 3, and a
    // late FinishHide(2) does nothing.
    ++_hideNumber;
    Owner().SetActive(true);
    if (MyButton* close = _closeButton.Get()) close->SetIsEnabled(false);
    if (engine::UiImage* back = _back.Get()) TL::Play(TLNames::ShowBackWindow, &back->Owner()).SetUpdate(engine::TweenUpdate::RealTime);
    engine::Tween body;
    if (engine::CanvasGroup* content = _content.Get())
        body = TL::Play(TLNames::ShowPanelWindow, &content->Owner()).SetUpdate(engine::TweenUpdate::RealTime);
    // The tween's callback holds a handle instead of `this`, so it can tell whether the panel
    // still exists when the tween ends.
    engine::Handle<OnlineLevelPanel> self(this);
    auto enableClose = [self] {
        if (self && self->_closeButton) self->_closeButton->SetIsEnabled(true);
    };
    // The close button stays disabled until the opening tween is done; with no tween it is enabled
    // at once, or the window could not be closed with it.
    if (body.IsAlive()) TL::OnComplete(body, enableClose);
    else enableClose();

    const LevelInfo& info = levelItem.Info();
    const bool own = IsOwn(info.Id);
    // Stored before the toggle and slider are set, so a change they raise is recorded for this
    // entry and not for the one shown before.
    _levelItem = engine::Handle<OnlineLevelItem>(&levelItem);
    SetShown(_ratingSlider.Get(), !own);
    if (engine::UiImage* image = _image.Get()) image->SpriteImage = levelItem.Image() ? levelItem.Image()->SpriteImage : nullptr;
    if (engine::TextLabel* label = _levelName.Get()) label->SetText(info.LevelName.value_or(""));
    if (engine::TextLabel* label = _playerName.Get()) label->SetText(info.PlayerName.value_or(""));
    if (engine::TextLabel* label = _ratingText.Get()) label->SetText(FormatLevelRate(info.Rate));
    if (engine::TextLabel* label = _playedTimesText.Get()) label->SetText(std::to_string(info.PlayedTimes));
    SetShown(_addToFavoriteToggle.Get(), !own);
    if (engine::Toggle* toggle = _addToFavoriteToggle.Get()) toggle->SetIsOn(IsFavorite(info.Id));
    // The lock keeps SliderChanged from treating the stored rating as a player's move; without it
    // a stored 3 would be raised to 4.
    _lockSliderOnValueChanged = true;
    if (engine::Slider* slider = _ratingSlider.Get()) slider->SetValue(StoredRate(info.Id));
    _lockSliderOnValueChanged = false;
    SetShown(_deleteButton.Get(), own);
}

void OnlineLevelPanel::Hide() {
    if (!IsOpen()) return;
    // The rating is checked first, while the entry and the slider still belong to the level being
    // closed.
    CheckRateLevel();
    if (MyButton* close = _closeButton.Get()) close->SetIsEnabled(false);
    if (engine::UiImage* back = _back.Get()) TL::Play(TLNames::HideBackWindow, &back->Owner()).SetUpdate(engine::TweenUpdate::RealTime);
    engine::Tween body;
    if (engine::CanvasGroup* content = _content.Get())
        body = TL::Play(TLNames::HidePanelWindow, &content->Owner()).SetUpdate(engine::TweenUpdate::RealTime);
    const unsigned hideNumber = ++_hideNumber;
    engine::Handle<OnlineLevelPanel> self(this);
    // Without the hide preset the window still closes: a missing tween counts as done.
    if (body.IsAlive()) TL::OnComplete(body, [self, hideNumber] { if (self) self->FinishHide(hideNumber); });
    else FinishHide(hideNumber);
}

void OnlineLevelPanel::FinishHide(unsigned hideNumber) {
    // Only the latest hide may close the window; any Show or Hide since then has changed the
    // number.
    if (hideNumber != _hideNumber) return;
    Owner().SetActive(false);
}

void OnlineLevelPanel::CheckRateLevel() {
    const OnlineLevelItem* item = _levelItem.Get();
    const engine::Slider* slider = _ratingSlider.Get();
    if (!item || !slider) return;
    const std::int32_t id = item->Info().Id;
    const std::uint8_t oldRate = StoredRate(id);
    // The clamp keeps the value within what a byte can hold, since converting a float outside that
    // range is undefined; the cast then drops the fraction, so 3.7 becomes 3.
    const float value = std::clamp(slider->Value(), 0.0f, 255.0f);
    const auto newRate = static_cast<std::uint8_t>(value);
    if (oldRate == newRate) return;
    // Both the old and the new rating are sent, and the stored one is left unchanged here.
    NetClient::SendAsync(RateLevelClient(id, oldRate, newRate));
}

void OnlineLevelPanel::Play() {
    OnlineLevelItem* item = _levelItem.Get();
    // Without a level nothing is sent, so neither a rating nor a play is reported for an entry
    // that cannot start.
    if (!item || !item->Level()) return;
    CheckRateLevel();
    NetClient::SendAsync(PlayLevelClient(item->Info().Id));
    if (MainMenu* menu = MainMenu::Instance()) menu->LoadCustomLevel(item->Level(), true);
}

void OnlineLevelPanel::Delete() {
    // Raised before the window closes, while the entry is still held; a vanished entry raises
    // nothing, but the window closes all the same.
    if (OnlineLevelItem* item = _levelItem.Get()) OnlineLevelDeleted.Invoke(item);
    Hide();
}

void OnlineLevelPanel::FavoriteChanged(bool on) {
    engine::Handle<OnlineLevelItem> item = _levelItem;
    Store::Save([item, on](PlayerData& data) {
        // The entry is looked up inside the save; if it has gone by then, the record is left as it
        // was.
        const OnlineLevelItem* shown = item.Get();
        if (!shown) return;
        if (on) data.AddFavoriteOnlineLevelsIds(shown->Info().Id);
        else data.RemoveFavoriteOnlineLevelId(shown->Info().Id);
    });
}

void OnlineLevelPanel::SliderChanged(float value) {
    // SetValue below can raise this event again; without the lock each call would add one more,
    // running 2.4 up through 3 and 4 to the maximum.
    if (_lockSliderOnValueChanged) return;
    engine::Slider* slider = _ratingSlider.Get();
    if (!slider) return;
    _lockSliderOnValueChanged = true;
    // A value between two whole numbers moves to the upper one, so 2.4 becomes 3, and the clamp
    // keeps the slider's maximum from going one past the end.
    slider->SetValue(std::clamp(std::trunc(value) + 1.0f, slider->MinValue, slider->MaxValue));
    _lockSliderOnValueChanged = false;
}
