#pragma once
// What the physics step tells game components: contacts, trigger overlaps and joint
// breaks. Everything is gathered during the step and delivered after it, so handlers
// may create and destroy bodies, colliders and joints freely.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    glm::vec2 Point{0.0f};
    /// Unit normal pointing from the other collider towards this one (the way this
    /// collider is pushed out).
    glm::vec2 Normal{0.0f};
    /// Negative while the shapes overlap.
    float Separation = 0.0f;
};

/// A contact between one of the listener's colliders and another collider, as seen
/// from the listener's side. Pointers are valid for the call only.
struct Collision {
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
    /// The other collider's body; null for static scenery.
    Rigidbody* OtherBody = nullptr;
    GameObject* OtherObject = nullptr;
    /// Velocity of this collider's body minus the other's (centres of mass). At a begin
    /// it is taken before the step resolves the impact, so it is the closing speed.
    glm::vec2 RelativeVelocity{0.0f};
    /// Every point of every touching shape pair of the two colliders. Empty at an end.
    std::vector<ContactPoint> Contacts;
};

/// Mix-in for components that want physics callbacks. Derive a component from both
/// Component and PhysicsListener; the callbacks reach every listener on the collider's
/// object and, when the collider hangs below its body, on the body's object too.
/// Calls come after the step that found the change, also to disabled listeners (so
/// counters of touching colliders stay balanced), never to destroyed ones.
/// A collider that is disabled or destroyed ends its contacts and overlaps at once.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    /// Two colliders started touching (once per collider pair).
    virtual void OnContactBegin(const Collision& collision) {}
    /// Every later physics step while they keep touching.
    virtual void OnContactStay(const Collision& collision) {}
    /// They stopped touching, or one was disabled or destroyed.
    virtual void OnContactEnd(const Collision& collision) {}

    /// `other` started overlapping a trigger of this object, or this object's collider
    /// entered the trigger `other`.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    /// A joint of this object broke; `breakForce` is the reaction force (newtons) it
    /// carried in the step that broke it. The joint has left the simulation
    /// and is scheduled for destruction (IsDestroying() is true).
    virtual void OnJointBreak(Joint& joint, float breakForce) {}
};

}  // namespace engine
