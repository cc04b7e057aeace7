#pragma once
// The interface's frame: layout of every canvas, drawing after the cameras, and
// finding the elements under a point.

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class Renderer;

/// One element under a point, as UiSystem::RaycastAll reports it.
struct UiHit {
    GameObject* object = nullptr;  ///< the element
    Graphic* graphic = nullptr;    ///< its graphic that was hit
    Canvas* canvas = nullptr;      ///< the root canvas it is on
};

/// Static facade of the interface. Canvases install it when they first appear: the
/// pointer is handled at the start of each frame (EventSystem), and canvases are drawn
/// in the render phase, each camera canvas right after its camera and the overlays
/// after every camera.
class UiSystem {
public:
    /// Installs the frame hook and the canvas overlay once; safe to call often.
    static void Install();

    /// Fits every root canvas to its output and lays out its elements: canvas
    /// placement, layout groups (fitted children first), then every rectangle.
    static void UpdateLayout();
    /// The same for one root canvas.
    static void UpdateLayout(Canvas& canvas);

    /// Draws the canvases that belong after `camera` (null: the overlays) into the
    /// renderer's current target.
    static void DrawCanvases(Renderer& renderer, const Camera* camera);
    /// Draws one canvas now (its layout first).
    static void DrawCanvas(Renderer& renderer, Canvas& canvas);

    /// Every element that takes the pointer at a window point (pixels, y down),
    /// topmost first: graphics that are raycast targets, active and enabled, inside
    /// their masks, under canvas groups that block raycasts. Canvases drawing into a
    /// texture are left out.
    static std::vector<UiHit> RaycastAll(glm::vec2 screen);
};

}  // namespace engine
