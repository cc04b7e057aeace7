#pragma once
// The gizmo over the selected item: drag it to move, two rotate handles (free and
// snapping) and four scale handles.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "ui/widgets/my_button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/game_object.h"


/// The scale handle being dragged.
enum class ScalerDir : std::int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

/// Lives in the editor's canvas. While shown it applies the drags in progress to the
/// item (rotate, then scale, then move), keeps the item inside the camera's scroll area
/// and lays the selected button over the item, sized by the canvas units per world unit.
/// Several handles may be held at once; each flag acts on its own.
class SelectedItemPanel : public engine::Component {
public:
    /// Takes the item and shows the panel with the handles the item allows.
    void Show(LevelItem* levelItem);
    /// Lets go of the item and hides the panel.
    void Hide();
    /// The item under manipulation (null when hidden).
    LevelItem* Item() const { return _levelItem.Get(); }
    /// Snap step of the snapping rotate handle, degrees.
    int RotationSnap() const { return _rotationSnap; }

    /// The angle `a` snapped toward zero to a multiple of `step` (37 -> 30, -22 -> -15).
    static float SnapAngle(float a, int step);
    /// An item's z angle read back in 0..360.
    static float ZAngle(const LevelItem& item);

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    friend void RegisterEditorTypes();

    glm::vec3 GetMousePosition() const;
    static float GetAngle(glm::vec2 v);
    float GetCoeff() const;
    void SetScale(const glm::vec3& mousePos);
    /// The item's place and scale and the pointer's world point when a move or scale press begins.
    void RecordPress();
    void OnRotateMouseDownClicked();
    void OnRotateMouseUpClicked();
    void OnScaleMouseDownClicked();
    void OnScaleMouseUpClicked();
    void OnMoveMouseDownClicked();
    void OnMoveMouseUpClicked();

    engine::Handle<CameraScrollAndZoom> _cameraScrollAndZoom;
    engine::Handle<MyButton> _selectedButton;
    engine::Handle<engine::GameObject> _rotators;
    engine::Handle<MyButton> _rotatorButton;
    engine::Handle<MyButton> _snapRotatorButton;
    engine::Handle<engine::GameObject> _scalers;
    engine::Handle<MyButton> _scalerRButton;
    engine::Handle<MyButton> _scalerLButton;
    engine::Handle<MyButton> _scalerUButton;
    engine::Handle<MyButton> _scalerDButton;
    int _rotationSnap = 15;

    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::RectTransform> _selectedButtonRect;
    bool _canRotate = false;
    bool _isSnapping = false;
    bool _canScale = false;
    bool _canMove = false;
    glm::vec3 _lastPos{0.0f};
    glm::vec3 _lastMousePos{0.0f};
    glm::vec3 _lastScale{1.0f};
    float _angleShift = 0.0f;
    ScalerDir _scalerDir = ScalerDir::Right;
    engine::Handle<LevelItem> _levelItem;
    bool _bound = false;
};
