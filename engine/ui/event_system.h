#pragma once
// The pointer's way to interface elements and to colliders in the world.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class Input;
class Selectable;

/// Finds the object whose collider lies under a world point on one of the layers of
/// `layerMask`, or null. The default asks the physics world for a collider (trigger
/// or not) that contains the point.
using ColliderPicker = std::function<GameObject*(glm::vec2 worldPoint, uint32_t layerMask)>;

/// Turns the frame's pointer input into notifications (pointer_events.h). At a press
/// the element under the pointer is found (UiSystem::RaycastAll, topmost first) and
/// from it, going up its parents, the receiver of each notification: pointer-down goes
/// there at once; pointer-up goes at the release to the object that took the press;
/// a click only when the release finds the same click receiver under the pointer as the
/// press did. A press that moves DragThreshold pixels starts a drag at the nearest drag
/// receiver; when that is not the pressed object, the press ends there (pointer-up,
/// no click). Enter and exit follow the element under the pointer and its parents.
///
/// Independently, a press on a physics collider (seen through the topmost camera that
/// draws to the window under the pointer) tells the collider's object, and so do its
/// release and a release over the same collider.
class EventSystem {
public:
    /// Pixels the pointer moves while pressed before a drag starts.
    static constexpr float DragThreshold = 10.0f;

    /// Handles one frame of input; the interface's frame hook calls it with the host's.
    static void Process(const Input& input);

    /// The selected element (an input field takes typing while it is selected).
    static Selectable* Selected();
    /// Selects an element (null: none), telling the old and the new one.
    static void SetSelected(Selectable* selectable);
    /// The topmost element under the pointer in the last processed frame, or null.
    static GameObject* Hovered();
    /// True when the pointer was over an element that takes it in the last frame.
    static bool IsPointerOverUi() { return Hovered() != nullptr; }

    /// Replaces the collider picker (null: no collider presses).
    static void SetColliderPicker(ColliderPicker picker);
    /// Goes back to the default picker, the physics world's colliders.
    static void UsePhysicsColliders();
    /// The object whose collider lies under a window point, through the cameras.
    static GameObject* PickCollider(glm::vec2 screen);

    /// Forgets the press, hover and selection (tests, scene changes).
    static void Reset();
};

}  // namespace engine
