/*
 * Turns drags on the selection's handle buttons into rotation, scaling and movement of the
 * selected item. A press records the starting values and raises a flag, OnAfterFrame applies the
 * flagged change from the current pointer position, and the release lowers the flag. After that,
 * each frame keeps the item inside the camera's scroll area and lays the selection button over it
 * on the canvas, so the item has to be changed before the button is placed.
 */
#include "editor/scene/selected_item_panel.h"

#include <cmath>
#include <limits>

#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/widgets/my_button.h"

namespace {

constexpr float Pi = 3.1415927f;

}  // namespace

float SelectedItemPanel::SnapAngle(float a, int step) {
    // A step of zero means no snapping, and it would otherwise divide by zero.
    if (step == 0) return a;
    // Both the cast and the integer division cut toward zero, so this does not round to the
    // nearest step. With a step of 15, 44.9 becomes 44 and then 30, while -20 becomes -15.
    return static_cast<float>(step * (static_cast<int>(a) / step));
}

float SelectedItemPanel::ZAngle(const LevelItem& item) {
    // The remainder keeps its sign, so a negative angle needs a full turn added: -90 becomes 270.
    float z = std::fmod(item.GetTransform().EulerAngles().z, 360.0f);
    if (z < 0.0f) z += 360.0f;
    // Rounding may leave 360 itself.
    if (z >= 360.0f) z -= 360.0f;
    return z;
}

void SelectedItemPanel::Show(LevelItem* levelItem) {
    _levelItem = levelItem;
    Owner().SetActive(true);
    // A null item hides both groups of handles.
    if (_rotators) _rotators->SetActive(levelItem && levelItem->IsRotatable());
    if (_scalers) _scalers->SetActive(levelItem && levelItem->IsScalable());
}

void SelectedItemPanel::Hide() {
    // With no item, OnAfterFrame and the press handlers do nothing.
    _levelItem = nullptr;
    Owner().SetActive(false);
}

void SelectedItemPanel::OnCreate() {
    // These lookups are repeated on each OnCreate; only the listeners below are limited to one
    // binding.
    _canvas = Owner().GetComponentInParent<engine::Canvas>(true);
    if (_selectedButton) _selectedButtonRect = _selectedButton->Owner().GetComponent<engine::RectTransform>();
    if (_bound) return;
    _bound = true;
    auto bind = [](const engine::Handle<MyButton>& button, MyButton::Action down, MyButton::Action up) {
        if (!button) return;
        button->AddOnDownListener(std::move(down));
        button->AddOnUpListener(std::move(up));
    };
    bind(_rotatorButton, [this] { OnRotateMouseDownClicked(); }, [this] { OnRotateMouseUpClicked(); });
    bind(
        _snapRotatorButton,
        [this] {
            // Snapping shares the plain rotation's press and differs only by this flag, which its
            // own release lowers again.
            _isSnapping = true;
            OnRotateMouseDownClicked();
        },
        [this] {
            _canRotate = false;
            _isSnapping = false;
        });
    // The four scale handles share one press and one release; the direction stored on the press
    // tells SetScale which side is dragged.
    const std::pair<engine::Handle<MyButton>*, ScalerDir> scalers[] = {{&_scalerRButton, ScalerDir::Right},
                                                                       {&_scalerLButton, ScalerDir::Left},
                                                                       {&_scalerUButton, ScalerDir::Up},
                                                                       {&_scalerDButton, ScalerDir::Down}};
    for (const auto& [button, dir] : scalers) {
        bind(
            *button,
            [this, dir = dir] {
                _scalerDir = dir;
                OnScaleMouseDownClicked();
            },
            [this] { OnScaleMouseUpClicked(); });
    }
    bind(_selectedButton, [this] { OnMoveMouseDownClicked(); }, [this] { OnMoveMouseUpClicked(); });
}

glm::vec3 SelectedItemPanel::GetMousePosition() const {
    const engine::Camera* camera = _cameraScrollAndZoom ? _cameraScrollAndZoom->Camera() : nullptr;
    if (!camera) return glm::vec3(0.0f);
    glm::vec3 world = camera->ScreenToWorld(engine::Host::CurrentInput().PointerPosition());
    // Flattened so that differences between pointer and item lie in the plane of the level.
    world.z = 0.0f;
    return world;
}

float SelectedItemPanel::GetAngle(glm::vec2 v) { return std::atan2(v.y, v.x) / Pi * 180.0f; }

float SelectedItemPanel::GetCoeff() const {
    const engine::Camera* camera = _cameraScrollAndZoom ? _cameraScrollAndZoom->Camera() : nullptr;
    if (!camera || !_canvas || camera->Size <= 0.0f) return 0.0f;
    // Canvas units per world unit: half the canvas height over the camera's half height. A canvas
    // 1080 high with a camera size of 5 gives 108, so an item 2 units wide gets a button 216 wide.
    return _canvas->Size().y * 0.5f / camera->Size;
}

void SelectedItemPanel::OnRotateMouseDownClicked() {
    if (!_levelItem) return;
    const glm::vec3 d = GetMousePosition() - _levelItem->GetTransform().Position();
    // Keeps the gap between pointer and item angle, so the item does not jump on the press.
    // Pressing at 100 degrees on an item at 30 stores 70; moving the pointer to 130 then turns the
    // item to 60.
    _angleShift = GetAngle({d.x, d.y}) - ZAngle(*_levelItem);
    _canRotate = true;
}

void SelectedItemPanel::OnRotateMouseUpClicked() { _canRotate = false; }

// Scaling and moving are computed from these starting values rather than from the last frame, so
// no error builds up and returning the pointer undoes the drag. Callers check the item first.
void SelectedItemPanel::RecordPress() {
    _lastPos = _levelItem->GetTransform().Position();
    _lastScale = _levelItem->GetTransform().LocalScale();
    _lastMousePos = GetMousePosition();
}

void SelectedItemPanel::OnScaleMouseDownClicked() {
    if (!_levelItem) return;
    RecordPress();
    _canScale = true;
}

void SelectedItemPanel::OnScaleMouseUpClicked() { _canScale = false; }

void SelectedItemPanel::OnMoveMouseDownClicked() {
    if (!_levelItem) return;
    RecordPress();
    _canMove = true;
}

void SelectedItemPanel::OnMoveMouseUpClicked() { _canMove = false; }

void SelectedItemPanel::SetScale(const glm::vec3& p) {
    LevelItem& item = *_levelItem;
    engine::Transform& t = item.GetTransform();
    const float theta = ZAngle(item) * 0.017453292f;
    // The centre moves by half the growth, which leaves the opposite edge in place. An aspect item
    // grows on both axes and the sum below counts that twice, hence the quarter.
    const float k = item.IsAspect() ? 0.25f : 0.5f;
    const bool horizontal = _scalerDir == ScalerDir::Right || _scalerDir == ScalerDir::Left;
    const float sign = (_scalerDir == ScalerDir::Right || _scalerDir == ScalerDir::Up) ? 1.0f : -1.0f;
    glm::vec3 change(0.0f);
    if (horizontal) {
        // Pointer travel projected on the item's own x axis, so a turned item scales along its
        // side. The sign makes an outward drag positive: the left handle pulled 2 units left gives
        // -2 times -1, a growth of 2.
        const float d = (p.x - _lastMousePos.x) * std::cos(theta) + (p.y - _lastMousePos.y) * std::sin(theta);
        const float r = d * sign;
        change = {r, item.IsAspect() ? r : 0.0f, 0.0f};
    } else {
        // The same projection on the item's own y axis, which points along (-sin, cos).
        const float d = (_lastMousePos.x - p.x) * std::sin(theta) + (p.y - _lastMousePos.y) * std::cos(theta);
        const float r = d * sign;
        change = {item.IsAspect() ? r : 0.0f, r, 0.0f};
    }
    const glm::vec3 s = _lastScale + change;
    // Both sides must stay above 1, or the whole step is dropped before the position changes, so
    // the item cannot drift without scaling.
    if (!(s.x > 1.0f && s.y > 1.0f)) return;
    // For a one-unit shape at scale 2, growth of 1 on the right moves the centre by 0.5: the left
    // edge stays at -1 and the right one goes from 1 to 2.
    const float c = k * ((s.x - _lastScale.x) + (s.y - _lastScale.y)) * sign;
    if (horizontal)
        t.SetPosition({_lastPos.x + c * std::cos(theta), _lastPos.y + c * std::sin(theta), _lastPos.z});
    else
        t.SetPosition({_lastPos.x - c * std::sin(theta), _lastPos.y + c * std::cos(theta), _lastPos.z});
    constexpr float most = std::numeric_limits<float>::max();
    t.SetLocalScale({std::clamp(s.x, 1.0f, most), std::clamp(s.y, 1.0f, most), s.z});
}

void SelectedItemPanel::OnAfterFrame() {
    const glm::vec3 p = GetMousePosition();
    LevelItem* item = _levelItem.Get();
    if (!item) return;
    engine::Transform& t = item->GetTransform();

    if (_canRotate) {
        const glm::vec3 d = p - t.Position();
        float a = GetAngle({d.x, d.y}) - _angleShift;
        if (_isSnapping) a = SnapAngle(a, _rotationSnap);
        t.SetEulerAngles({0.0f, 0.0f, a});
    }
    if (_canScale) SetScale(p);

    // Without a move drag this starts from the current position, which already includes the shift
    // SetScale made.
    glm::vec3 q = _canMove ? _lastPos + p - _lastMousePos : t.Position();
    if (_cameraScrollAndZoom) {
        const glm::vec4 area = _cameraScrollAndZoom->ScrollArea();
        // The area holds its lower corner in x and y and its size in z and w: x = -10 with z = 20
        // allows -10 to 10. This limits the item's position, not its edges, and applies even when
        // nothing is dragged.
        q.x = std::clamp(q.x, area.x, area.x + area.z);
        q.y = std::clamp(q.y, area.y, area.y + area.w);
    }
    t.SetPosition(q);

    const engine::Camera* camera = _cameraScrollAndZoom ? _cameraScrollAndZoom->Camera() : nullptr;
    if (!camera || !_canvas || !_selectedButton) return;
    const float coeff = GetCoeff();
    engine::Transform& button = _selectedButton->GetTransform();
    // The level and the canvas have separate coordinates, so the position goes through screen
    // space from one to the other.
    glm::vec3 placed = _canvas->ScreenToWorld(camera->WorldToScreen(t.Position()));
    placed.z = 0.0f;
    button.SetPosition(placed);
    button.SetEulerAngles(t.EulerAngles());
    if (_selectedButtonRect) {
        const glm::vec3 scale = t.LossyScale();
        _selectedButtonRect->SetSizeDelta(glm::vec2(scale.x, scale.y) * coeff);
    }
}
