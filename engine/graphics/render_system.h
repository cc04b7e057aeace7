#pragma once
// Draws every live camera's view each frame, in the loop's Render phase.

#include <functional>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class GameObject;
class Renderer;
class TextCache;

class RenderSystem {
public:
    /// Installs the render hook (once per process; safe to call again).
    static void Install();

    /// Draws all cameras now into the current window.
    static void DrawAll(Renderer& renderer);
    /// Draws one camera's view now into `renderer`'s current target.
    static void DrawCamera(Renderer& renderer, const Camera& camera);

    /// Drops what belongs to the current window's renderer (before the window closes).
    static void ReleaseWindowResources();

    /// Shared text cache of the current window's renderer (null without a window).
    static TextCache* Text();

    /// What is drawn after a camera's view (the interface): called after each camera
    /// with it, its target still set, and once after all cameras with null.
    using Overlay = std::function<void(Renderer& renderer, const Camera* camera)>;
    static void SetOverlay(Overlay overlay);

    /// Lets the physics layer supply interpolated poses for drawing; null: transforms.
    using PoseProvider = std::function<bool(const GameObject& object, glm::mat4& pose)>;
    static void SetPoseProvider(PoseProvider provider);
    static const PoseProvider& Poses();
};

}  // namespace engine
