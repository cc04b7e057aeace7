/*
 * Ties the string names of the editor's components and their fields to C++ types and member
 * pointers, for use by scene files. One guarded function does it all, after the UI toolkit's own
 * registration, with one chain of calls for each type. The compiler checks the member pointers but
 * not the strings beside them, so a misspelt name still builds. Taking the pointers needs the full
 * class definitions, hence the includes, and access to private members, hence the friend
 * declaration in classes such as LevelItem.
 */
#include "editor/editor_types.h"

#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "editor/items/level_item_icon.h"
#include "editor/list/custom_levels_screen.h"
#include "editor/scene/editor_grid.h"
#include "editor/scene/level_editor.h"
#include "editor/scene/level_editor_panels.h"
#include "editor/scene/selected_item_panel.h"
#include "engine/core/reflection.h"
#include "ui/ui_types.h"

void RegisterEditorTypes() {
    // Set before the work starts, so a later or nested call returns at once and no type is
    // registered twice from here.
    static bool done = false;
    if (done) return;
    done = true;
    // Goes ahead of the chains below, two of which name a base, ScrollElement or MyScreen, that
    // this function does not register itself.
    RegisterUiToolkitTypes();
    using engine::Types;
    // Only settings are listed. Running state such as _targetZoom, _zoomVel and _scrollShift is
    // left out, and OnCreate takes the target from the actual zoom instead. _ignoreMask and
    // _isKeysZoomStepped have no setter in the class, so this is their way in. While the mask is
    // 0, its initial value, nothing under the pointer counts as ignored.
    Types::Register<CameraScrollAndZoom>("CameraScrollAndZoom")
        .Field("_ignoreMask", &CameraScrollAndZoom::_ignoreMask)
        .Field("_scrollZ", &CameraScrollAndZoom::_scrollZ)
        .Field("_scrollThreshold", &CameraScrollAndZoom::_scrollThreshold)
        .Field("_scrollArea", &CameraScrollAndZoom::_scrollArea)
        .Field("_ignoreCameraEdges", &CameraScrollAndZoom::_ignoreCameraEdges)
        .Field("_inertia", &CameraScrollAndZoom::_inertia)
        .Field("_inertiaRate", &CameraScrollAndZoom::_inertiaRate)
        .Field("_zoomType", &CameraScrollAndZoom::_zoomType)
        .Field("_isZoomToCursor", &CameraScrollAndZoom::_isZoomToCursor)
        .Field("_isZoomByMouseWheel", &CameraScrollAndZoom::_isZoomByMouseWheel)
        .Field("_zoomInKey", &CameraScrollAndZoom::_zoomInKey)
        .Field("_zoomOutKey", &CameraScrollAndZoom::_zoomOutKey)
        .Field("_minZoom", &CameraScrollAndZoom::_minZoom)
        .Field("_maxZoom", &CameraScrollAndZoom::_maxZoom)
        .Field("_mouseWheelZoomSpeed", &CameraScrollAndZoom::_mouseWheelZoomSpeed)
        .Field("_keysZoomSpeed", &CameraScrollAndZoom::_keysZoomSpeed)
        .Field("_isKeysZoomStepped", &CameraScrollAndZoom::_isKeysZoomStepped)
        .Field("_touchesZoomSpeed", &CameraScrollAndZoom::_touchesZoomSpeed)
        .Field("_isLinearZoomSpeed", &CameraScrollAndZoom::_isLinearZoomSpeed)
        .Field("_zoomSmoothTime", &CameraScrollAndZoom::_zoomSmoothTime);
    // _maxSpeed and _speedMultiplier both start at 0, and while either is 0 the item's saw or
    // spinning part is driven at 0, whatever _defaultSpeed says. _content and _intersectedSprite
    // may stay unset: Content() then returns null and an overlap shows no warning. _currentSpeed
    // is not listed, since OnCreate derives it from _defaultSpeed.
    Types::Register<LevelItem>("LevelItem")
        .Field("_order", &LevelItem::_order)
        .Field("_isAspect", &LevelItem::_isAspect)
        .Field("_isIntersectable", &LevelItem::_isIntersectable)
        .Field("_isRotatable", &LevelItem::_isRotatable)
        .Field("_isScalable", &LevelItem::_isScalable)
        .Field("_isZorblingZone", &LevelItem::_isZorblingZone)
        .Field("_isKinematic", &LevelItem::_isKinematic)
        .Field("_defaultSpeed", &LevelItem::_defaultSpeed)
        .Field("_maxSpeed", &LevelItem::_maxSpeed)
        .Field("_speedMultiplier", &LevelItem::_speedMultiplier)
        .Field("_content", &LevelItem::_content)
        .Field("_intersectedSprite", &LevelItem::_intersectedSprite)
        .Field("_isAllowParticles", &LevelItem::_isAllowParticles);
    // A member added to any of these classes needs its own Field call to be registered; nothing is
    // picked up from the class by itself.
    Types::Register<LevelItemIcon>("LevelItemIcon")
        .Field("_nameText", &LevelItemIcon::_nameText)
        .Field("_image", &LevelItemIcon::_image);
    // The scaler button names differ by a single letter. Where two members share a type, swapping
    // their pointers still compiles, so each string and pointer must be matched by eye.
    Types::Register<SelectedItemPanel>("SelectedItemPanel")
        .Field("_cameraScrollAndZoom", &SelectedItemPanel::_cameraScrollAndZoom)
        .Field("_selectedButton", &SelectedItemPanel::_selectedButton)
        .Field("_rotators", &SelectedItemPanel::_rotators)
        .Field("_rotatorButton", &SelectedItemPanel::_rotatorButton)
        .Field("_snapRotatorButton", &SelectedItemPanel::_snapRotatorButton)
        .Field("_scalers", &SelectedItemPanel::_scalers)
        .Field("_scalerRButton", &SelectedItemPanel::_scalerRButton)
        .Field("_scalerLButton", &SelectedItemPanel::_scalerLButton)
        .Field("_scalerUButton", &SelectedItemPanel::_scalerUButton)
        .Field("_scalerDButton", &SelectedItemPanel::_scalerDButton)
        .Field("_rotationSnap", &SelectedItemPanel::_rotationSnap);
    // SortingOrder has no leading underscore, and its string follows the member's spelling.
    Types::Register<EditorGrid>("EditorGrid")
        .Field("_tiling", &EditorGrid::_tiling)
        .Field("_color", &EditorGrid::_color)
        .Field("_lineShare", &EditorGrid::_lineShare)
        .Field("SortingOrder", &EditorGrid::SortingOrder);
    // SelectedItemPanel registers a _cameraScrollAndZoom too. Each class has its own member, so
    // setting one does not set the other.
    Types::Register<LevelEditor>("LevelEditor")
        .Field("_cameraScrollAndZoom", &LevelEditor::_cameraScrollAndZoom)
        .Field("_zorblingZone", &LevelEditor::_zorblingZone)
        .Field("_selectedItemPanel", &LevelEditor::_selectedItemPanel)
        .Field("_levelEditorItemPanel", &LevelEditor::_levelEditorItemPanel)
        .Field("_levelEditorItemPropertiesPanel", &LevelEditor::_levelEditorItemPropertiesPanel)
        .Field("_levelEditorOptionsPanel", &LevelEditor::_levelEditorOptionsPanel)
        .Field("_levelEditorOptionsButton", &LevelEditor::_levelEditorOptionsButton)
        .Field("_grid", &LevelEditor::_grid);
    Types::Register<LevelEditorItemPanel>("LevelEditorItemPanel")
        .Field("_itemsParent", &LevelEditorItemPanel::_itemsParent)
        .Field("_item", &LevelEditorItemPanel::_item)
        .Field("_showHideButton", &LevelEditorItemPanel::_showHideButton);
    Types::Register<LevelEditorItemPropertiesPanel>("LevelEditorItemPropertiesPanel")
        .Field("_slider", &LevelEditorItemPropertiesPanel::_slider)
        .Field("_sliderText", &LevelEditorItemPropertiesPanel::_sliderText)
        .Field("_cloneButton", &LevelEditorItemPropertiesPanel::_cloneButton)
        .Field("_deleteButton", &LevelEditorItemPropertiesPanel::_deleteButton)
        .Field("_compactHeight", &LevelEditorItemPropertiesPanel::_compactHeight);
    // Four types in this function register a _content, so a field name is unique only within its
    // type.
    Types::Register<LevelEditorOptionsPanel>("LevelEditorOptionsPanel")
        .Field("_content", &LevelEditorOptionsPanel::_content)
        .Field("_back", &LevelEditorOptionsPanel::_back)
        .Field("_levelName", &LevelEditorOptionsPanel::_levelName)
        .Field("_playButton", &LevelEditorOptionsPanel::_playButton)
        .Field("_renameButton", &LevelEditorOptionsPanel::_renameButton)
        .Field("_exitButton", &LevelEditorOptionsPanel::_exitButton);
    // The string keeps the member's small l in _newCustomlevelButton. Changing the string alone
    // would compile but no longer match a scene file that uses the present name.
    Types::Register<CustomLevelSelectPanel>("CustomLevelSelectPanel")
        .Field("_elementTemplate", &CustomLevelSelectPanel::_elementTemplate)
        .Field("_content", &CustomLevelSelectPanel::_content)
        .Field("_newCustomlevelButton", &CustomLevelSelectPanel::_newCustomlevelButton);
    Types::Register<CustomLevelScrollElement>("CustomLevelScrollElement")
        .Base<ScrollElement>()
        .Field("_content", &CustomLevelScrollElement::_content)
        .Field("_editButton", &CustomLevelScrollElement::_editButton)
        .Field("_deleteButton", &CustomLevelScrollElement::_deleteButton)
        .Field("_saveButton", &CustomLevelScrollElement::_saveButton)
        .Field("_invalid", &CustomLevelScrollElement::_invalid);
    Types::Register<CustomLevelsScreen>("CustomLevelsScreen")
        .Base<MyScreen>()
        .Field("_customLevelSelectPanel", &CustomLevelsScreen::_customLevelSelectPanel);
}
