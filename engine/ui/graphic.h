#pragma once
// Visible interface elements: what they share, and what drawing one needs.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_targets.h"

namespace engine {

class Canvas;
class RectTransform;
class Transform;

/// What an element needs to draw itself on a canvas.
struct UiDrawContext {
    Renderer& renderer;    ///< drawing into the canvas's output
    const Canvas& canvas;  ///< the canvas drawn
    /// Opacity of the canvas groups above (multiplies the element's own).
    float alpha = 1.0f;
    /// Pixels per canvas unit (text is laid out at this size, so it stays sharp).
    float scale = 1.0f;
    /// Height of the output in pixels: world y up becomes screen y down.
    float outputHeight = 0.0f;
    /// The clip the element is drawn within, in output pixels (masks above it).
    std::optional<RectF> clip;

    /// A world point in output pixels (y down).
    glm::vec2 ToScreen(const glm::vec3& world) const { return {world.x, outputHeight - world.y}; }
    /// A local rectangle of `transform` (y up, as RectTransform::Rect) as a screen
    /// quad: top-left, top-right, bottom-right, bottom-left.
    Quad ScreenQuad(const Transform& transform, const RectF& local) const;
    /// The quad's screen rectangle when it is an upright, unmirrored rectangle.
    static std::optional<RectF> UprightRect(const Quad& quad);
    /// A colour times `alpha`, in bytes.
    Color32 Final(const Color& color) const;
};

/// Anything the interface system draws: graphics, and widgets that draw a detail of
/// their own (the caret of an input field).
class UiDrawer {
public:
    virtual ~UiDrawer() = default;
    /// Draws into the context's renderer (clip already set).
    virtual void DrawUi(const UiDrawContext& context) = 0;
    /// Drawn after the object's children instead of before them.
    virtual bool DrawAfterChildren() const { return false; }
};

/// Base of every visible element (image, text label). Its rectangle is the object's
/// RectTransform; `Tint` (the scene's "Color") colours it and its alpha fades it.
class Graphic : public Component, public UiDrawer, public Fadeable, public Colorable {
public:
    /// The element's colour; alpha fades it.
    Color Tint = Color::White();
    /// Takes the pointer: hit tests see it, and it hides what lies below.
    bool RaycastTarget = true;

    /// The object's RectTransform (null when it has none).
    RectTransform* GetRectTransform() const;
    /// Whether a point in the rectangle's local space hits the element.
    virtual bool HitTest(glm::vec2 local) const;

    /// A look laid over Tint by a selectable (pressed, disabled), not saved.
    void SetStateTint(const Color& tint) { _stateTint = tint; }
    /// The look laid over Tint now.
    const Color& StateTint() const { return _stateTint; }
    /// Tint times the state's look.
    Color DrawColor() const { return Tint * _stateTint; }

    // Fadeable and Colorable (tweens).
    float GetAlpha() const override { return Tint.a; }
    void SetAlpha(float alpha) override { Tint.a = alpha; }
    Color GetColor() const override { return Tint; }
    void SetColor(const Color& color) override { Tint = color; }
    VisualKind GetVisualKind() const override { return VisualKind::Graphic; }

private:
    Color _stateTint = Color::White();
};

}  // namespace engine
