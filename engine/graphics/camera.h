#pragma once
// Orthographic cameras: which part of the world lands where on the screen.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

/// An orthographic camera looking down -z at the x-y plane from its object's
/// position. `Size` is half the visible height in world units; the width follows
/// the aspect of the pixel rect. Cameras draw in increasing `Depth`.
class Camera : public Component {
public:
    float Size = 5.0f;
    Color BackgroundColor = Color::FromBytes(49, 77, 121);
    /// Clear the pixel rect to the background before drawing.
    bool ClearBackground = true;
    float Depth = 0.0f;
    /// The part of the output drawn into, in 0..1 of its width and height (y down).
    RectF Viewport{0, 0, 1, 1};
    /// Layers drawn: bit n is layer n.
    uint32_t CullingMask = 0xFFFFFFFFu;
    /// When set, the camera draws into this texture instead of the screen.
    std::shared_ptr<Texture> TargetTexture;

    /// The camera that draws last onto the screen with depth 0 or the lowest depth: the
    /// game's main camera; null when there is none.
    static Camera* Main();

    /// The output size in pixels this camera draws into (target texture or window).
    glm::vec2 OutputSize() const;
    /// The pixel rect within the output.
    RectF PixelRect() const;
    float Aspect() const;
    /// World point to output pixels (origin top-left, y down).
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    /// WorldToScreen with the camera's place and rect read once, for many points of
    /// one frame (the same results point for point).
    struct ScreenMap {
        RectF rect;
        glm::vec3 eye{0.0f};
        float halfW = 0, halfH = 0;
        glm::vec2 operator()(const glm::vec3& world) const;
    };
    ScreenMap ScreenMapping() const;
    /// Output pixels to the world point on the z = 0 plane.
    glm::vec3 ScreenToWorld(const glm::vec2& screen) const;
    /// World units per output pixel.
    float UnitsPerPixel() const;

    /// Draws the scene through this camera once into its target texture now (thumbnails).
    void RenderOnce();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
