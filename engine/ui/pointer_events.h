#pragma once
// What interface elements (and colliders in the world) are told about the pointer.
// A component receives a notification by implementing its interface next to
// engine::Component; the event system finds the receiver by starting at the element
// under the pointer and going up its parents to the first object with a component
// of that interface, and tells every such component on that object.

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {


/// The pointer as one notification sees it. Positions are in window pixels, origin
/// top-left, y down (as Input gives them).
struct PointerEventData {
    /// Where the pointer is.
    glm::vec2 Position{0, 0};
    /// Where the press that is going on (or just ended) began.
    glm::vec2 PressPosition{0, 0};
    /// Movement since the last frame.
    glm::vec2 Delta{0, 0};
    /// Wheel movement this frame (positive y scrolls up), for ScrollHandler.
    glm::vec2 ScrollDelta{0, 0};
    /// The object that received the press (pointer-down), if any.
    Handle<GameObject> PressTarget;
    /// A drag began during this press.
    bool Dragging = false;
    /// The press still counts as a click when released over its object (a drag
    /// handed to another object ends that).
    bool EligibleForClick = false;
};

/// The pointer went down on the element.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    /// The press began on the element.
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

/// The pointer that went down on the element went up (wherever it is now).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    /// The press ended.
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

/// Press and release both on the element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// A click.
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

/// The pointer moved onto the element (or one of its children).
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    /// The pointer came onto the element.
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};

/// The pointer left the element and its children.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    /// The pointer left the element.
    virtual void OnPointerExit(PointerEventData& event) = 0;
};

/// A drag: the pointer moved further than EventSystem::DragThreshold while pressed.
/// Drag notifications go to the object that began it until the release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The drag began (the pointer has moved the threshold).
    virtual void OnBeginDrag(PointerEventData& event) { (void)event; }
    /// The pointer moved during the drag.
    virtual void OnDrag(PointerEventData& event) = 0;
    /// The drag ended with the release.
    virtual void OnEndDrag(PointerEventData& event) { (void)event; }
};

/// The wheel turned over the element.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    /// The wheel turned; ScrollDelta says how far.
    virtual void OnScroll(PointerEventData& event) = 0;
};

/// A press on the object's physics collider, seen through the camera under the
/// pointer. These come whatever interface elements lie above the collider.
class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    /// The press began on the collider.
    virtual void OnColliderPointerDown() {}
    /// The press that began on the collider ended, wherever the pointer is.
    virtual void OnColliderPointerUp() {}
    /// The press that began on the collider ended over the same collider.
    virtual void OnColliderPointerClick() {}
};

}  // namespace engine
