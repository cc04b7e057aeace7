#pragma once
// The rectangle of an interface element, placed in its parent's rectangle by anchors.

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/rect.h"
#include "engine/tween/tween_targets.h"

namespace engine {

class Canvas;

/// An element's rectangle. Anchors (0..1 of the parent's rectangle, from its
/// bottom-left corner, y up) fix where the element's corners follow the parent: equal
/// anchors pin a point, spread anchors stretch with it. The pivot (0..1 of the own
/// rectangle) is the point that sits at the anchor point plus AnchoredPosition; it is
/// also the origin of the object's Transform, which the rectangle keeps there.
///
/// Units are canvas units (the canvas scaler maps them to pixels). Moving the object's
/// Transform (a tween, game code) moves AnchoredPosition with it; rotation and scale of
/// the Transform turn and scale the rectangle around the pivot.
class RectTransform : public Component, public Resizable {
public:
    /// The lower-left anchor.
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    /// Moves the lower-left anchor (AnchoredPosition and SizeDelta stay).
    void SetAnchorMin(glm::vec2 anchor);
    /// The upper-right anchor.
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    /// Moves the upper-right anchor (AnchoredPosition and SizeDelta stay).
    void SetAnchorMax(glm::vec2 anchor);
    /// Both anchors at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    /// The pivot, 0..1 of the own rectangle.
    const glm::vec2& Pivot() const { return _pivot; }
    /// Moves the pivot (the rectangle moves around it).
    void SetPivot(glm::vec2 pivot);
    /// The pivot's offset from the anchor point.
    glm::vec2 AnchoredPosition() const;
    /// Places the pivot; wins over wherever the Transform was moved.
    void SetAnchoredPosition(glm::vec2 position);
    /// The size beyond the anchors' spread (the whole size when the anchors meet).
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    /// Resizes.
    void SetSizeDelta(glm::vec2 delta);

    /// Puts the pivot at `position` in the parent's rectangle space (as Rect() of the
    /// parent measures it), whatever the anchors.
    void SetPivotPosition(glm::vec2 position);

    /// The size now, in canvas units.
    glm::vec2 Size() const;
    /// Sets SizeDelta so that the size along `axis` (0 x, 1 y) is `size` with the
    /// parent as it is now.
    void SetSizeAlongAxis(int axis, float size);
    /// The rectangle in the object's local space: (x, y) is its lower-left corner
    /// relative to the pivot, y up.
    RectF Rect() const;
    /// The rectangle of the nearest parent that has one (empty for a canvas's root).
    RectF ParentRect() const;

    /// Corners in world space (canvas pixels, y up): lower-left, upper-left,
    /// upper-right, lower-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// The canvas the element is drawn on (the outermost one above it), or null.
    Canvas* GetCanvas() const;
    /// A window point (pixels, y down) in the rectangle's local space, through the
    /// element's canvas (its camera's pixel rect for a camera canvas); nullopt when the
    /// element is on no canvas or turned edge-on.
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
    /// Whether a window point lies within the rectangle (edges included).
    bool ContainsScreenPoint(glm::vec2 screen) const;

    /// Puts the Transform at the pivot's place for the parent's rectangle now. The
    /// interface does this every frame (parents change size); setters do it at once.
    void ApplyPlacement();

    // Resizable (tweens): the size delta.
    glm::vec2 GetSize() const override { return _sizeDelta; }
    void SetSize(const glm::vec2& size) override { SetSizeDelta(size); }

protected:
    void OnCreate() override { ApplyPlacement(); }

private:
    friend void RegisterUiTypes();
    glm::vec2 AnchorReference(const RectF& parent) const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    // What ApplyPlacement last wrote, to tell a Transform moved by others since.
    bool _placed = false;
    glm::vec2 _writtenPosition{0.0f};
    glm::vec2 _writtenReference{0.0f};
};

}  // namespace engine
