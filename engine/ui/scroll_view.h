#pragma once
// A scrolled area: content bigger than its viewport, dragged or wheeled, coasting
// and springing back at its ends.

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

/// What happens at the ends of the content.
enum class ScrollMovement {
    Unrestricted,  ///< no ends
    Elastic,       ///< may be pulled past an end, and springs back
    Clamped,       ///< stops at the ends
};

/// Moves Content (a RectTransform inside Viewport, usually under a RectMask) by drags
/// and the wheel along the enabled axes. Released, it coasts with its speed shrinking
/// to DecelerationRate of itself each second (with Inertia) until it is under 1 unit a
/// second, or StopMovement is called. Content smaller than the viewport stays at its
/// place. Positions are in the viewport's canvas units; time is real time.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
public:
    /// What is scrolled.
    Handle<RectTransform> Content;
    /// The visible area; its own rectangle when unset.
    Handle<RectTransform> Viewport;
    /// Scrolls left and right.
    bool Horizontal = true;
    /// Scrolls up and down.
    bool Vertical = true;
    /// What the ends of the content do.
    ScrollMovement MovementType = ScrollMovement::Elastic;
    /// Seconds an Elastic spring-back takes, about.
    float Elasticity = 0.1f;
    /// Coasts on after a drag.
    bool Inertia = true;
    /// The part of its speed the content keeps after one second of coasting.
    float DecelerationRate = 0.135f;
    /// Canvas units per wheel step, over 40.
    float ScrollSensitivity = 1.0f;
    /// With NormalizedPosition, after every move.
    Event<glm::vec2> OnValueChanged;

    /// Canvas units per second.
    glm::vec2 Velocity() const { return _velocity; }
    /// Sets the coasting speed (canvas units per second).
    void SetVelocity(glm::vec2 velocity) { _velocity = velocity; }
    /// Ends the coasting now.
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    /// True while a drag moves the content.
    bool IsDragging() const { return _dragging; }

    /// 0..1 along each axis: 0 shows the left (bottom) end, 1 the right (top) end.
    glm::vec2 NormalizedPosition() const;
    /// Moves the content to a normalised position (axes it cannot move along stay).
    void SetNormalizedPosition(glm::vec2 position);
    /// The x of NormalizedPosition.
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    /// Moves along x only.
    void SetHorizontalNormalizedPosition(float value);
    /// The y of NormalizedPosition: 1 shows the top.
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// Moves along y only.
    void SetVerticalNormalizedPosition(float value);

    /// One frame of coasting and springing, `deltaTime` real seconds (the after-frame
    /// step runs it).
    void Advance(float deltaTime);

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

protected:
    void OnAfterFrame() override;
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    /// The content's bounds in the viewport's space, grown to the view where smaller.
    Bounds ContentBounds() const;
    /// How far the content must move to be within its ends after moving by `delta`.
    glm::vec2 Offset(glm::vec2 delta) const;
    void MoveContentTo(glm::vec2 anchored);
    bool AxisOn(int axis) const { return axis == 0 ? Horizontal : Vertical; }

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
};

}  // namespace engine
