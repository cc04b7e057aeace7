#pragma once
// The root of an interface: where its elements are drawn and how big its units are.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/rect.h"

namespace engine {

class Camera;

/// Where a canvas is drawn.
enum class CanvasRenderMode {
    Overlay,  ///< over the whole window, after every camera
    Camera,   ///< into its camera's pixel rect, right after that camera's view
};

/// An interface root. Its object's RectTransform covers the canvas's pixel rect in
/// canvas units (pixels / ScaleFactor), and the elements below it are drawn in
/// hierarchy order (children over parents) by the interface system. World space of
/// the elements is output pixels with y up and the origin at the output's lower-left
/// corner, so an element's world x is its distance in pixels from the left edge.
class Canvas : public Component {
public:
    /// Over the window, or through its camera.
    CanvasRenderMode RenderMode = CanvasRenderMode::Overlay;
    /// The camera of a Camera canvas; without one it draws as an overlay.
    Handle<Camera> WorldCamera;
    /// Canvases of one kind draw in increasing order (and take the pointer in reverse).
    int SortingOrder = 0;
    /// Pixels per canvas unit; a CanvasScaler on the object sets it every frame.
    float ScaleFactor = 1.0f;

    /// The camera the canvas draws through now, or null for an overlay.
    Camera* DrawingCamera() const;
    /// Size in pixels of what the canvas draws into (window or the camera's output).
    glm::vec2 OutputSize() const;
    /// The part of the output the canvas covers, in pixels (y down).
    RectF PixelRect() const;
    /// The canvas's size in canvas units.
    glm::vec2 Size() const;
    /// True when no canvas is above this one: it places its own object.
    bool IsRoot() const;

    /// A window point (pixels, y down) in the elements' world space, and back.
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    glm::vec2 WorldToScreen(const glm::vec3& world) const;

    /// Sets the scale (from the CanvasScaler, if any) and fits the object to the pixel
    /// rect. The interface system calls it every frame before layout.
    void UpdatePlacement();

    /// Live root canvases in drawing order: camera canvases by their camera's depth,
    /// then overlays; each kind by SortingOrder, then creation.
    static std::vector<Canvas*> RootCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
