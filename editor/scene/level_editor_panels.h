#pragma once
// The three panels of the level editor: the item palette, the selected item's
// properties and the level's options.

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "editor/items/level_item.h"
#include "editor/items/level_item_icon.h"
#include "ui/widgets/my_button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "engine/core/game_object.h"

/// The palette: one icon per item type, in the editor's order; a click on an icon
/// raises OnItemIconClicked, and the editor places that item. Its show/hide button
/// slides it out to the left and back.
class LevelEditorItemPanel : public engine::Component {
public:
    /// Seconds of the slide.
    static constexpr float SlideTime = 0.35f;

    /// Raised with the item's name when its icon is clicked; subscriber: the editor.
    engine::Event<const std::string&> OnItemIconClicked;

    /// Appends the icon of `item` (a template): "LevelEditorItemsIcons/<name>".
    void AddItemIcon(const std::string& itemName);
    /// The icons in palette order.
    const std::vector<engine::Handle<LevelItemIcon>>& Icons() const { return _levelItemsIcons; }
    /// The palette is in, or sliding in.
    bool IsShown() const { return _isShown; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    friend void RegisterEditorTypes();
    void Slide();

    engine::Handle<engine::GameObject> _itemsParent;
    engine::Handle<LevelItemIcon> _item;
    engine::Handle<MyButton> _showHideButton;
    std::vector<engine::Handle<LevelItemIcon>> _levelItemsIcons;
    std::vector<engine::Subscription> _iconClicks;
    bool _isShown = true;
    float _width = 0.0f;
    bool _bound = false;
};

/// The selected item's speed slider (hidden for items without speed), clone and delete.
class LevelEditorItemPropertiesPanel : public engine::Component {
public:
    /// Raised by the clone button.
    engine::Event<> OnCloneItemClicked;
    /// Raised by the delete button.
    engine::Event<> OnDeleteItemClicked;

    /// Shows the item's speed on the slider, or hides the slider for an item without speed.
    void SetItem(LevelItem* item);
    /// The speed label's text.
    std::string SpeedText() const;
    /// The slider (null when the scene gives none).
    engine::Slider* Slider() const { return _slider.Get(); }

protected:
    void OnCreate() override;

private:
    friend void RegisterEditorTypes();
    void ShowSpeed(int speed);
    void Fit(bool withSpeed);

    engine::Handle<engine::Slider> _slider;
    engine::Handle<engine::TextLabel> _sliderText;
    engine::Handle<MyButton> _cloneButton;
    engine::Handle<MyButton> _deleteButton;
    /// The panel's height without the speed (0: the height stays); the full height is the scene's.
    float _compactHeight = 0.0f;
    float _fullHeight = 0.0f;
    engine::Subscription _sliderChange;
    bool _bound = false;
};

/// The level's name, play, rename and exit. Play and exit raise OnSaveLevelClicked, then
/// leave the scene; a rename only changes the name shown until the next save.
class LevelEditorOptionsPanel : public engine::Component {
public:
    /// Raised before play and exit leave the scene: the editor saves.
    engine::Event<> OnSaveLevelClicked;

    /// Opens the panel with that name; play is usable only when `canPlay`. Nothing while
    /// shown or while a show or hide runs.
    void Show(const std::string& levelName, bool canPlay);
    /// Closes the panel; nothing while hidden or while a show or hide runs.
    void Hide();
    /// Whether the panel is open.
    bool IsShown() const;
    /// The name shown (the save takes it from here).
    std::string LevelName() const;
    /// Shows `name` without the rename checks: the name of the level the editor opened.
    void SetLevelName(const std::string& name);
    /// Whether the play button is usable.
    bool CanPlay() const;

    /// The rename step for a typed name (the rename dialog's OK).
    void Rename(const std::string& typed);

protected:
    void OnCreate() override;

private:
    friend void RegisterEditorTypes();
    void RenameDialog();
    void Play();
    void Exit();

    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::UiImage> _back;
    engine::Handle<engine::TextLabel> _levelName;
    engine::Handle<MyButton> _playButton;
    engine::Handle<MyButton> _renameButton;
    engine::Handle<MyButton> _exitButton;
    engine::Color _backColor;
    engine::Tween _tween;
    bool _bound = false;
};
