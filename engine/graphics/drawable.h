#pragma once
// Base of everything a camera draws.

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_targets.h"

namespace engine {

class Camera;

/// What a drawable needs to draw itself through one camera.
struct DrawContext {
    Renderer& renderer;
    const Camera& camera;
    /// World point to output pixels of the camera.
    glm::vec2 ToScreen(const glm::vec3& world) const;
    float PixelsPerUnit() const;
};

/// A component drawn by every camera whose culling mask has its object's layer, in
/// order of sorting layer, then sorting order, then creation.
class Drawable : public Component {
public:
    int SortingLayer = 0;
    int SortingOrder = 0;

    virtual void Draw(const DrawContext& context) = 0;

    /// World placement used for drawing: the transform, or the interpolated pose of a
    /// physics body (set by the physics layer).
    glm::mat4 DrawMatrix() const;
};

/// A drawable with one colour that multiplies everything it draws; fade and colour
/// tweens work on it.
class TintedDrawable : public Drawable, public Fadeable, public Colorable {
public:
    Color Tint = Color::White();

    float GetAlpha() const override { return Tint.a; }
    void SetAlpha(float alpha) override { Tint.a = alpha; }
    Color GetColor() const override { return Tint; }
    void SetColor(const Color& color) override { Tint = color; }
    VisualKind GetVisualKind() const override { return VisualKind::Sprite; }
};

}  // namespace engine
