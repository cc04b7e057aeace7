#pragma once
// The controller of the scene "LevelEditor": the item catalogue, the level being
// edited, selection, clone and delete, the grid, and the save with its thumbnail.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "editor/scene/editor_grid.h"
#include "editor/scene/level_editor_panels.h"
#include "editor/scene/selected_item_panel.h"
#include "ui/widgets/my_button.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine
struct CustomLevel;
struct LevelItemInfo;

/// Thumbnail size in pixels.
inline constexpr int ThumbnailWidth = 240;
inline constexpr int ThumbnailHeight = 180;
/// Half the height a thumbnail shows of a level without items.
inline constexpr float EmptyThumbnailOrtho = 7.0f;

/// The rectangle a thumbnail frames: the placed items' collider bounds and the world
/// origin. Returns the centre and the orthographic size (half the larger side, at least
/// `emptyOrtho`, so a level without items is not drawn through a zero-size view).
struct ThumbnailFrame {
    glm::vec2 center{0.0f};
    float ortho = EmptyThumbnailOrtho;
};
ThumbnailFrame FrameThumbnail(const std::vector<LevelItem*>& items, float emptyOrtho = EmptyThumbnailOrtho);

/// Rebuilds the level's item list from the editor's items, stamps the local time and
/// decides validity: valid when the start zone is free, there is at least one item and
/// none overlaps another. Every item is captured whatever the validity.
void FillLevelItems(CustomLevel& level, const std::vector<LevelItem*>& levelItems, bool zorblingZoneIsIntersected);

/// Exactly one in the editor scene. Opens App::CustomLevel (or a new level named
/// "CustomLevel"), places copies of the catalogue's templates, hands the selection to the
/// gizmo and the properties panel, and saves when the options panel leaves the scene.
class LevelEditor : public engine::Component {
public:
    /// Most items one level opens with; the rest are left out with a warning.
    static constexpr int MaxItems = 1000;

    /// Places a new copy of that catalogue item at the camera centre and selects it; an
    /// unknown name is logged and places nothing (returns null).
    LevelItem* AddLevelItem(const std::string& levelItemName);
    /// The placed items in placing order.
    std::vector<LevelItem*> LevelItems() const;
    /// The selected item (a placed item or the start zone), or null.
    LevelItem* Selected() const { return _levelItem.Get(); }
    /// The start zone.
    LevelItem* ZorblingZone() const { return _zorblingZone.Get(); }
    /// The catalogue's item names in palette order.
    const std::vector<std::string>& CatalogueNames() const { return _catalogueOrder; }
    /// Whether the catalogue has that item.
    bool HasItem(const std::string& name) const { return _levelItemTemplates.count(name) > 0; }

    /// The clone button: a copy one unit right of and above the selection, selected.
    void OnCloneItemClicked();
    /// The delete button: the selection goes.
    void OnDeleteItemClicked();
    /// The options button: opens the options panel (capturing the items first) or closes it.
    void ToggleOptions();
    /// The save the options panel asks for before it leaves the scene.
    void OnSaveLevelClicked();
    /// PNG bytes of a 240 x 180 picture of the level, framed by FrameThumbnail.
    std::vector<std::uint8_t> GetScreenshot();

protected:
    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    friend void RegisterEditorTypes();

    void LoadLevel(const std::vector<std::shared_ptr<LevelItemInfo>>& items);
    LevelItem* LoadItem(const std::string& name);
    void SelectLevelItem(LevelItem* item);
    void UnselectLevelItem();
    void OnLevelItemClicked(LevelItem* item);
    void BuildCatalogue();

    engine::Handle<CameraScrollAndZoom> _cameraScrollAndZoom;
    engine::Handle<LevelItem> _zorblingZone;
    engine::Handle<SelectedItemPanel> _selectedItemPanel;
    engine::Handle<LevelEditorItemPanel> _levelEditorItemPanel;
    engine::Handle<LevelEditorItemPropertiesPanel> _levelEditorItemPropertiesPanel;
    engine::Handle<LevelEditorOptionsPanel> _levelEditorOptionsPanel;
    engine::Handle<MyButton> _levelEditorOptionsButton;
    engine::Handle<EditorGrid> _grid;

    std::vector<engine::Handle<LevelItem>> _levelItems;
    std::map<std::string, std::shared_ptr<const engine::Template>> _levelItemTemplates;
    std::vector<std::string> _catalogueOrder;
    engine::Handle<LevelItem> _levelItem;
    int _ortho = 0;
    std::vector<engine::Subscription> _subscriptions;
    std::map<const LevelItem*, engine::Subscription> _itemClicks;
};
