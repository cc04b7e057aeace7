#pragma once
// The level editor's view: drag to pan, wheel, keys or a pinch to zoom, inside a
// rectangle the view may not leave.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/graphics/camera.h"


/// What the zoom value of a CameraScrollAndZoom moves.
enum class CameraZoomType : std::int32_t {
    Orthographic = 0,  ///< the camera's orthographic size
    PositionZ = 1,     ///< the z position of the camera object
    FieldOfView = 2,   ///< the field of view; our cameras are orthographic, so the size
};

/// Sits on the editor camera's object. A drag that travels more than the threshold pans
/// the view so that the level point under the finger follows it; the zoom eases to its
/// target, optionally keeping the point under the pointer in place; the camera's view
/// (or only its centre) stays inside the scroll area. `IsPointerIgnored` tells the editor
/// that the pointer is off the camera or over something on an ignored layer (panels,
/// the gizmo), where a press must not select, unselect or pan.
class CameraScrollAndZoom : public engine::Component {
public:
    /// z of the plane pointer positions are measured in.
    float ScrollZ() const { return _scrollZ; }
    void SetScrollZ(float z) { _scrollZ = z; }
    /// Pixels the pointer travels from the press before a drag pans.
    float ScrollThreshold() const { return _scrollThreshold; }
    void SetScrollThreshold(float pixels) { _scrollThreshold = pixels; }
    /// The area the view stays inside: x, y of its lower-left corner, width, height.
    glm::vec4 ScrollArea() const { return _scrollArea; }
    void SetScrollArea(glm::vec4 area) { _scrollArea = area; }
    /// When set only the camera's centre, not its whole view, stays inside the area.
    bool IgnoreCameraEdges() const { return _ignoreCameraEdges; }
    void SetIgnoreCameraEdges(bool ignore) { _ignoreCameraEdges = ignore; }
    /// A released drag coasts on, slowing by InertiaRate per second.
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    float InertiaRate() const { return _inertiaRate; }
    void SetInertiaRate(float rate) { _inertiaRate = rate; }
    CameraZoomType ZoomType() const { return _zoomType; }
    void SetZoomType(CameraZoomType type) { _zoomType = type; }
    /// While the zoom eases, the world point under the pointer stays where it is.
    bool IsZoomToCursor() const { return _isZoomToCursor; }
    void SetIsZoomToCursor(bool value) { _isZoomToCursor = value; }
    bool IsZoomByMouseWheel() const { return _isZoomByMouseWheel; }
    void SetIsZoomByMouseWheel(bool value) { _isZoomByMouseWheel = value; }
    /// The key that lowers the zoom value (Unknown: none).
    engine::Key ZoomInKey() const { return _zoomInKey; }
    void SetZoomInKey(engine::Key key) { _zoomInKey = key; }
    /// The key that raises the zoom value (Unknown: none).
    engine::Key ZoomOutKey() const { return _zoomOutKey; }
    void SetZoomOutKey(engine::Key key) { _zoomOutKey = key; }
    float MinZoom() const { return _minZoom; }
    void SetMinZoom(float zoom) { _minZoom = zoom; }
    float MaxZoom() const { return _maxZoom; }
    void SetMaxZoom(float zoom) { _maxZoom = zoom; }
    float MouseWheelZoomSpeed() const { return _mouseWheelZoomSpeed; }
    void SetMouseWheelZoomSpeed(float speed) { _mouseWheelZoomSpeed = speed; }
    /// Zoom change per key press (stepped keys) or per second of holding.
    float KeysZoomSpeed() const { return _keysZoomSpeed; }
    void SetKeysZoomSpeed(float speed) { _keysZoomSpeed = speed; }
    float TouchesZoomSpeed() const { return _touchesZoomSpeed; }
    void SetTouchesZoomSpeed(float speed) { _touchesZoomSpeed = speed; }
    /// When false a change is scaled up to three times near the top of the zoom range.
    bool IsLinearZoomSpeed() const { return _isLinearZoomSpeed; }
    void SetIsLinearZoomSpeed(bool value) { _isLinearZoomSpeed = value; }
    float ZoomSmoothTime() const { return _zoomSmoothTime; }
    void SetZoomSmoothTime(float seconds) { _zoomSmoothTime = seconds; }

    /// The camera on the same object (null without one).
    engine::Camera* Camera() const;
    /// True this frame when the pointer is off the camera or over something ignored.
    bool IsPointerIgnored() const { return _isPointerIgnored; }
    /// Moves the zoom target by `amount`, within MinZoom..MaxZoom; stops any coasting.
    void Zoom(float amount);
    /// The zoom value the easing moves to.
    float TargetZoom() const { return _targetZoom; }
    /// Sets the zoom value and its target at once (a restored view does not ease back).
    void SetZoomNow(float zoom);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    friend void RegisterEditorTypes();

    float GetZoom() const;
    void SetZoom(float zoom);
    void UpdatePosition();
    engine::Routine InertiaScroll();
    bool Raycast() const;
    glm::vec2 WorldAt(glm::vec2 screen) const;
    void StopInertia();

    std::uint32_t _ignoreMask = 0;
    float _scrollZ = 0.0f;
    float _scrollThreshold = 10.0f;
    glm::vec4 _scrollArea{-50.0f, -50.0f, 100.0f, 100.0f};
    bool _ignoreCameraEdges = false;
    bool _inertia = false;
    float _inertiaRate = 1.0f;
    CameraZoomType _zoomType = CameraZoomType::Orthographic;
    bool _isZoomToCursor = true;
    bool _isZoomByMouseWheel = true;
    engine::Key _zoomInKey = engine::Key::Unknown;
    engine::Key _zoomOutKey = engine::Key::Unknown;
    float _minZoom = 1.0f;
    float _maxZoom = 100.0f;
    float _mouseWheelZoomSpeed = 1.0f;
    float _keysZoomSpeed = 10.0f;
    bool _isKeysZoomStepped = false;
    float _touchesZoomSpeed = 1.0f;
    bool _isLinearZoomSpeed = true;
    float _zoomSmoothTime = 0.1f;

    bool _isPointerIgnored = false;
    mutable engine::Handle<engine::Camera> _camera;
    int _touches = 0;
    glm::vec2 _cursorPosition{0.0f};
    glm::vec2 _lastCursorPosition{0.0f};
    glm::vec2 _startCursorPosition2D{0.0f};
    bool _breakThreshold = false;
    glm::vec2 _cursorPosition2D{0.0f};
    glm::vec2 _lastCursorPosition2D{0.0f};
    float _lastPinch = 0.0f;
    bool _isMoving = false;
    bool _isScrollStart = false;
    glm::vec2 _scrollShift{0.0f};
    float _zoomVel = 0.0f;
    float _targetZoom = 0.0f;
    bool _isZoomEnd = true;
    bool _isStartInZone = true;
    engine::RoutineId _inertiaScrollRoutine{};
};
