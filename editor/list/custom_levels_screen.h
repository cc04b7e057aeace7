#pragma once
// The menu screen of the player's own custom levels: a tile per level, newest first,
// to play, edit, delete or publish it, and a last tile that starts a new level.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/my_screen.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/scroll_element.h"

struct CustomLevel;
class CustomLevelScrollElement;

/// The tiles of App::CustomLevels, newest first by Time, then the new-level tile.
class CustomLevelSelectPanel : public engine::Component, public IClickPerformable {
public:
    /// Raised with the tile whose own button (play) was clicked.
    engine::Event<ScrollElement*> ElementClick;

    /// Builds the tiles.
    void Init();
    /// A tile's play button: raises ElementClick.
    void PerformElementClick(ScrollElement* element) override;
    /// Asks for a new level's name and opens the editor on it.
    void NewNameDialog();
    /// The name step of the new-level dialog for a typed name.
    void NewName(const std::string& typed);
    /// The level tiles in list order (tiles being destroyed left out).
    std::vector<CustomLevelScrollElement*> Tiles() const;

private:
    friend void RegisterEditorTypes();

    engine::Handle<CustomLevelScrollElement> _elementTemplate;
    engine::Handle<engine::RectTransform> _content;
    engine::Handle<MyButton> _newCustomlevelButton;
    std::vector<engine::Handle<CustomLevelScrollElement>> _tiles;
    bool _bound = false;
};

/// One level's tile: its thumbnail and own name (never read as a text key), play on the
/// tile, edit, delete and publish buttons, and a mark on a level that is not valid.
class CustomLevelScrollElement : public ScrollElement {
public:
    /// Sends a level to the level server. The online client installs it; without it the
    /// player is told the server is unavailable.
    static std::function<void(CustomLevelScrollElement& tile)> Publish;

    /// Fills the tile for `level`.
    void Init(IClickPerformable* ownerWindow, std::shared_ptr<CustomLevel> level);
    /// The tile's level.
    const std::shared_ptr<CustomLevel>& Level() const { return _level; }
    /// Takes the level out of the list, its file and its best-score record, and the tile.
    void RemoveLevel();
    /// The edit button: opens the editor on this level.
    void Edit();
    /// The delete button: asks, then RemoveLevel.
    void AskDelete();
    /// The publish button: asks (or says the level is invalid), then Publish.
    void AskPublish();
    /// Whether the invalid mark is shown.
    bool ShowsInvalid() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    friend void RegisterEditorTypes();

    engine::Handle<engine::GameObject> _content;
    engine::Handle<MyButton> _editButton;
    engine::Handle<MyButton> _deleteButton;
    engine::Handle<MyButton> _saveButton;
    engine::Handle<engine::GameObject> _invalid;
    std::shared_ptr<CustomLevel> _level;
    bool _bound = false;
};

/// The screen; it builds its list on its first frame and plays a tile's level through the
/// menu. While it stands, tiles show their names as they are. Its back button returns to
/// the screen it was opened from (the online levels), not to the one the scene names.
class CustomLevelsScreen : public MyScreen {
public:
    /// Points the back button at the screen being left, then shows as every menu screen.
    float Show(const std::any& data) override;
    /// Starts the tile's level in the run scene.
    void LevelSelectPanelOnElementClick(ScrollElement* scrollElement);
    /// The list.
    CustomLevelSelectPanel* Panel() const { return _customLevelSelectPanel.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    friend void RegisterEditorTypes();

    engine::Handle<CustomLevelSelectPanel> _customLevelSelectPanel;
    engine::Subscription _elementClick;
};
