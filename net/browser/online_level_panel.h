#pragma once
// The details window of a listed online level: its facts in large, play, and either
// a favourite switch and a rating slider (another player's level) or a delete
// button (the player's own).

#include <cstdint>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "ui/widgets/my_button.h"

class OnlineLevelItem;

/// The window. The player's rating travels to the server only when the window
/// closes or the level is played, and is stored only once the server confirms it.
class OnlineLevelPanel : public engine::Component {
public:
    /// Opens the window for an entry whose level has arrived; nothing while open.
    void Show(OnlineLevelItem& levelItem);
    /// Sends a changed rating and closes the window; nothing while closed.
    void Hide();
    /// Sends the rating when the slider differs from the stored one.
    void CheckRateLevel();
    /// Sends the rating, counts the play and starts the level as an online level.
    void Play();
    /// Raises OnlineLevelDeleted with the entry shown, then closes.
    void Delete();
    /// Whether the window is open (from Show until its hide tween completes).
    bool IsOpen() const;
    /// The entry shown (null before the first Show or once it is gone).
    OnlineLevelItem* Item() const { return _levelItem.Get(); }

    /// Raised with the entry when the player deletes their own level.
    engine::Event<OnlineLevelItem*> OnlineLevelDeleted;

protected:
    void OnCreate() override;

private:
    friend void RegisterNetTypes();

    void FavoriteChanged(bool on);
    void SliderChanged(float value);
    void FinishHide(unsigned hideNumber);

    engine::Handle<engine::CanvasGroup> _content;
    engine::Handle<engine::UiImage> _back;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::TextLabel> _levelName;
    engine::Handle<engine::TextLabel> _playerName;
    engine::Handle<engine::TextLabel> _ratingText;
    engine::Handle<engine::TextLabel> _playedTimesText;
    engine::Handle<MyButton> _playButton;
    engine::Handle<engine::Toggle> _addToFavoriteToggle;
    engine::Handle<MyButton> _deleteButton;
    engine::Handle<engine::Slider> _ratingSlider;
    engine::Handle<MyButton> _closeButton;

    engine::Handle<OnlineLevelItem> _levelItem;
    bool _lockSliderOnValueChanged = false;
    bool _bound = false;
    engine::Subscription _favoriteChanged;
    engine::Subscription _sliderChanged;
    // Counts hides, so the completion of an old hide never closes a newer show.
    unsigned _hideNumber = 0;
};
