/*
 * Each frame turns the pointer, wheel, keys and touches into a zoom target and a camera shift.
 * Zoom requests only move _targetZoom, and OnFrame eases the real zoom towards it before measuring
 * world positions, which depend on the zoom. A pan puts the difference between the last and the
 * current world point in _scrollShift, and UpdatePosition applies it within the scroll area.
 * InertiaScroll goes on shrinking and applying that same _scrollShift after a release, so presses
 * and zoom requests stop it first.
 */
#include "editor/camera/camera_scroll_and_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"

namespace {

/// The lower bound when the value is below it, else the upper bound when above it: a view
/// larger than the area goes to the lower bound instead of flipping between the two.
float ClampLowFirst(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

engine::Camera* CameraScrollAndZoom::Camera() const {
    if (!_camera) _camera = Owner().GetComponent<engine::Camera>();
    return _camera.Get();
}

float CameraScrollAndZoom::GetZoom() const {
    if (_zoomType == CameraZoomType::PositionZ) return GetTransform().Position().z;
    const engine::Camera* camera = Camera();
    return camera ? camera->Size : 0.0f;
}

void CameraScrollAndZoom::SetZoom(float zoom) {
    if (_zoomType == CameraZoomType::PositionZ) {
        glm::vec3 p = GetTransform().Position();
        p.z = zoom;
        GetTransform().SetPosition(p);
        return;
    }
    if (engine::Camera* camera = Camera()) camera->Size = zoom;
}

// Target, easing speed and end flag are set along with the value, so the next frame finds nothing
// to ease. Unlike Zoom, this does not clamp to MinZoom..MaxZoom.
void CameraScrollAndZoom::SetZoomNow(float zoom) {
    SetZoom(zoom);
    _targetZoom = zoom;
    _zoomVel = 0.0f;
    _isZoomEnd = true;
}

void CameraScrollAndZoom::OnCreate() { _targetZoom = GetZoom(); }

void CameraScrollAndZoom::StopInertia() {
    if (_inertiaScrollRoutine) StopRoutine(_inertiaScrollRoutine);
    _inertiaScrollRoutine = {};
}

void CameraScrollAndZoom::Zoom(float amount) {
    StopInertia();
    if (!_isLinearZoomSpeed) {
        const float range = _maxZoom - _minZoom;
        // t is where the unscaled target would fall in the range, and 0 for an empty range, which
        // avoids a division by zero. With a range of 1..100, target 49.5 and amount 1, t is 0.5,
        // the factor 2, and the target becomes 51.5.
        const float t = range == 0.0f ? 0.0f : std::clamp((_targetZoom + amount - _minZoom) / range, 0.0f, 1.0f);
        amount *= 2.0f * t + 1.0f;
    }
    _targetZoom = ClampLowFirst(_targetZoom + amount, _minZoom, _maxZoom);
}

glm::vec2 CameraScrollAndZoom::WorldAt(glm::vec2 screen) const {
    const engine::Camera* camera = Camera();
    if (!camera) return glm::vec2(0.0f);
    // Orthographic: every depth maps a screen point to the same x and y.
    const glm::vec3 world = camera->ScreenToWorld(screen);
    return {world.x, world.y};
}

bool CameraScrollAndZoom::Raycast() const {
    if (_ignoreMask == 0) return false;
    const auto hits = engine::PhysicsWorld::Get().OverlapCircle(_cursorPosition, 0.001f, _ignoreMask, true);
    if (!hits.empty()) return true;
    // Bit n of the mask stands for layer n: an object on layer 5 counts when the mask contains 32.
    for (const engine::UiHit& hit : engine::UiSystem::RaycastAll(_cursorPosition2D))
        if (hit.object && (_ignoreMask & (1u << hit.object->Layer()))) return true;
    return false;
}

void CameraScrollAndZoom::OnFrame() {
    engine::Camera* camera = Camera();
    if (!camera) return;
    const engine::Input& input = engine::Host::CurrentInput();
    const float dt = engine::Time::DeltaTime();

    // _isMoving still holds last frame's value here. Cleared before this test, it would never let
    // a release start the coasting.
    if (_isMoving && input.PointerReleased()) {
        StopInertia();
        _inertiaScrollRoutine = StartRoutine(InertiaScroll());
    }
    _isMoving = false;
    _isScrollStart = false;

    const glm::vec2 pointer = input.PointerPosition();
    const engine::RectF rect = camera->PixelRect();
    const bool outside = pointer.x < rect.x || pointer.y < rect.y || pointer.x >= rect.x + rect.width ||
                         pointer.y >= rect.y + rect.height;
    _cursorPosition2D = pointer;
    _isPointerIgnored = outside || Raycast();

    const float zoom = GetZoom();
    // The easing ends within a thousandth of the range, 0.099 for 1..100, and the else branch then
    // sets the exact target.
    if (std::fabs(_targetZoom - zoom) > std::fabs(_maxZoom - _minZoom) * 0.001f) {
        SetZoom(engine::SmoothDamp(zoom, _targetZoom, _zoomVel, _zoomSmoothTime, dt));
        _isZoomEnd = false;
        if (_isZoomToCursor) _isMoving = true;
    } else if (!_isZoomEnd) {
        SetZoom(_targetZoom);
        _isZoomEnd = true;
    }

    // The easing has already run, so a target changed from here on takes effect next frame. Only
    // the wheel's direction counts, not how far it turned.
    if (_isZoomByMouseWheel && !_isPointerIgnored) {
        if (input.Wheel().y > 0.0f) Zoom(-_mouseWheelZoomSpeed);
        else if (input.Wheel().y < 0.0f) Zoom(_mouseWheelZoomSpeed);
    }

    if (_isKeysZoomStepped) {
        if (_zoomInKey != engine::Key::Unknown && input.KeyPressed(_zoomInKey)) Zoom(-_keysZoomSpeed);
        if (_zoomOutKey != engine::Key::Unknown && input.KeyPressed(_zoomOutKey)) Zoom(_keysZoomSpeed);
    } else {
        if (_zoomInKey != engine::Key::Unknown && input.KeyHeld(_zoomInKey)) Zoom(-_keysZoomSpeed * dt);
        if (_zoomOutKey != engine::Key::Unknown && input.KeyHeld(_zoomOutKey)) Zoom(_keysZoomSpeed * dt);
    }

    _cursorPosition2D = pointer;
    _cursorPosition = WorldAt(_cursorPosition2D);

    const auto& touches = input.Touches();
    const int touchCount = static_cast<int>(touches.size());
    // Adding or lifting a finger can make the pointer jump. Restarting from the current positions
    // keeps that jump out of the pan and makes the first pinch step zero.
    if (touchCount != _touches) {
        _lastCursorPosition2D = _cursorPosition2D;
        _lastCursorPosition = _cursorPosition;
        _touches = touchCount;
        if (touchCount >= 2) _lastPinch = glm::distance(touches[0].position, touches[1].position);
    }
    if (touchCount >= 2 && !_isPointerIgnored) {
        const float d = glm::distance(touches[0].position, touches[1].position);
        const float screenHeight = std::max(camera->OutputSize().y, 1.0f);
        // Fingers moving apart from 200 to 254 pixels on an output 1080 pixels high, at speed 1,
        // give -54 * 20 / 1080 = -1, which lowers the zoom value.
        Zoom((_lastPinch - d) * _touchesZoomSpeed * 20.0f / screenHeight);
        _lastPinch = d;
    }

    if (input.PointerPressed()) {
        _isScrollStart = true;
        _breakThreshold = false;
        _lastCursorPosition2D = _cursorPosition2D;
        _lastCursorPosition = _cursorPosition;
        _startCursorPosition2D = _cursorPosition2D;
        StopInertia();
    }

    if (input.PointerHeld() || touchCount > 0) {
        // Once passed, the threshold stays broken until the next press, so a drag that returns
        // close to its start keeps panning.
        if (_breakThreshold || glm::distance(_startCursorPosition2D, _cursorPosition2D) > _scrollThreshold) {
            _isMoving = true;
            _breakThreshold = true;
        }
    } else if (_isMoving) {
        // An eased zoom without a press: keep the point under the pointer in place.
        _lastCursorPosition = _lastCursorPosition - (WorldAt(_lastCursorPosition2D) - _cursorPosition);
    }

    // Decided at the press and then kept, so a pan begun over the level can go on across a panel.
    // While the zoom eases it is decided anew each frame.
    if (_isScrollStart || !_isZoomEnd) _isStartInZone = !_isPointerIgnored;

    if (_isMoving && _isStartInZone) {
        _scrollShift = _lastCursorPosition - _cursorPosition;
        UpdatePosition();
        // This gives back the last position even if the area's edge cut the move short, so the
        // next shift still includes the part that was not applied.
        _cursorPosition = _cursorPosition + _scrollShift;
    }

    _lastCursorPosition2D = _cursorPosition2D;
    _lastCursorPosition = _cursorPosition;
}

void CameraScrollAndZoom::UpdatePosition() {
    engine::Camera* camera = Camera();
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 p = position + glm::vec3(_scrollShift.x, _scrollShift.y, 0.0f);
    glm::vec2 m(0.0f);
    if (!_ignoreCameraEdges && camera) {
        // The screen's lower-left corner (y runs down in screen pixels).
        const glm::vec2 w = WorldAt({0.0f, camera->OutputSize().y});
        // Distance from the camera to the view's corner, measured before the move. With an area
        // from -50 to 50 and a distance of 20, x is limited to -30..30.
        m = glm::vec2(std::fabs(position.x - w.x), std::fabs(position.y - w.y));
    }
    const float left = _scrollArea.x, bottom = _scrollArea.y;
    const float right = _scrollArea.x + _scrollArea.z, top = _scrollArea.y + _scrollArea.w;
    const float x = ClampLowFirst(p.x, left + m.x, right - m.x);
    const float y = ClampLowFirst(p.y, bottom + m.y, top - m.y);
    GetTransform().SetPosition({x, y, p.z});
}

engine::Routine CameraScrollAndZoom::InertiaScroll() {
    if (!_inertia) co_return;
    // The shift is a distance per frame: at rate 1 and 0.02 seconds a frame, 0.5 shrinks to 0.49.
    // Coasting ends once its length is down to about 0.03.
    while (glm::dot(_scrollShift, _scrollShift) > 0.001f) {
        _scrollShift -= _scrollShift * _inertiaRate * engine::Time::DeltaTime();
        UpdatePosition();
        co_await engine::WaitEndOfFrame();
    }
}
