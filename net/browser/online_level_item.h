#pragma once
// One entry of the online level browser: a published level's name, author, rating
// and play count, a turning loading sign until the level itself has arrived, then
// its thumbnail and a clickable entry.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_info.h"
#include "ui/widgets/my_button.h"

/// A rating as the browser shows it: one decimal with a point, whatever the
/// system language (2.96 shows as "3.0").
std::string FormatLevelRate(float rate);

/// A listed level. Entries are copies of one template kept in the browser's pool.
class OnlineLevelItem : public engine::Component {
public:
    /// Shows a listing and stores what a click runs; the entry cannot be clicked
    /// until its level arrives (SetCustomLevel), so the panel always has a level
    /// to play.
    void Init(const LevelInfo& levelInfo, std::function<void()> onClickAction);
    /// Takes the downloaded or cached level and shows its thumbnail; a thumbnail
    /// that cannot be decoded leaves the picture empty.
    void SetCustomLevel(std::shared_ptr<CustomLevel> level);
    /// Takes a new average rating.
    void UpdateRate(float rate);

    /// The listing shown.
    const LevelInfo& Info() const { return _levelInfo; }
    /// The level once it has arrived; a reused entry keeps its previous one until
    /// SetCustomLevel replaces it.
    const std::shared_ptr<CustomLevel>& Level() const { return _customLevel; }
    /// The thumbnail picture.
    engine::UiImage* Image() const { return _image.Get(); }
    /// Whether a click opens the panel (the level has arrived).
    bool IsClickable() const;
    /// Runs the click action, as the entry's button does.
    void Click();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    friend void RegisterNetTypes();

    void ShowRate();

    engine::Handle<engine::TextLabel> _levelName;
    engine::Handle<engine::TextLabel> _playerName;
    engine::Handle<engine::TextLabel> _ratingText;
    engine::Handle<engine::TextLabel> _playedTimesText;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::UiImage> _loadingImage;
    float _loadingImageSpeed = -180.0f;

    LevelInfo _levelInfo;
    std::shared_ptr<CustomLevel> _customLevel;
    engine::Handle<MyButton> _button;
    std::function<void()> _onClickAction;
    bool _bound = false;
};
