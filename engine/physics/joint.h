#pragma once
// What joins a body to another body or to the world, and breaks under too much load.

#include <limits>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody;
struct PhysicsState;

/// A break limit as scene data holds it: a number, or "Infinity" (or null) for none.
struct JointBreakLimit {
    float value = std::numeric_limits<float>::infinity();
};

/// Base of the joints. A joint sits on an object with a Rigidbody and holds that body to
/// ConnectedBody() (none: the world) at Anchor(). It is made when both bodies are live,
/// from their placement at that moment: that relative placement is the joint's rest
/// (hinge angle 0). A joint whose reaction in a physics step passes BreakForce() or
/// BreakTorque() leaves the simulation after the step, its object's listeners get
/// OnJointBreak once, and the component is destroyed (IsDestroying() at once, handles
/// read none after the frame). A joint destroyed by code stops acting at once too. A
/// joint whose connected body is destroyed goes slack; it never falls back to the world.
class Joint : public Component {
public:
    ~Joint() override;

    /// The Rigidbody on the joint's own object (null when missing: the joint does nothing).
    Rigidbody* Body() const;
    /// The other body; null joins the joint to the world.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    /// Where the joint holds, in the own object's local space (scale applies).
    glm::vec2 Anchor() const { return _anchor; }
    void SetAnchor(glm::vec2 local);
    /// The anchor in world space now.
    glm::vec2 WorldAnchor() const;

    /// Reaction force (newtons) above which the joint breaks; infinite by default.
    float BreakForce() const { return _breakForce.value; }
    void SetBreakForce(float force);
    /// Reaction torque (newton-metres) above which the joint breaks; infinite by default.
    float BreakTorque() const { return _breakTorque.value; }
    void SetBreakTorque(float torque);
    /// Whether the two joined bodies still touch each other (default false).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    /// Kept for scene data; the solver has no such stage, so it changes nothing.
    bool EnablePreprocessing() const { return _enablePreprocessing; }
    void SetEnablePreprocessing(bool enable) { _enablePreprocessing = enable; }

    /// The force and torque the joint applied over the last physics step, averaged over
    /// its sub-steps (what BreakForce and BreakTorque are held against).
    glm::vec2 ReactionForce() const { return _reactionForce; }
    float ReactionTorque() const { return _reactionTorque; }
    /// True once the joint has broken.
    bool IsBroken() const { return _broken; }
    /// True while the joint acts in the simulation.
    bool IsJoined() const { return _joint != nullptr; }

protected:
    Joint() = default;

    /// Makes the Box2D joint between `connected` (bodyA; the world's ground body when
    /// none) and `own` (bodyB), holding at `worldAnchor`.
    virtual b2Joint* CreateNative(b2World& world, b2Body* connected, b2Body* own, glm::vec2 worldAnchor) = 0;
    /// Removes the Box2D joint (and any helpers of it).
    virtual void DestroyNative();
    /// Called before each Box2D sub-step while joined.
    virtual void BeforeSubStep() {}
    /// Adds the impulses of the last sub-step (linear, angular) to the sums.
    virtual void AddSubStepImpulse(glm::vec2& linear, float& angular) const;
    /// Makes the joint anew from the bodies' current placement (after a setting that
    /// Box2D cannot change in place).
    void Rebuild();
    b2Joint* NativeJoint() const { return _joint; }
    /// Takes `joint` as the Box2D joint in place of the present one, which the caller has
    /// destroyed (a joint made anew from its own anchors, not from the bodies' placement).
    void ReplaceNative(b2Joint* joint);
    /// Called by Box2D's destruction listener when a body took the joint with it.
    virtual void ForgetNative(b2Joint* joint);
    /// The fastest spin (rad/s) the joint drives towards, so the step can take enough
    /// sub-steps for it.
    virtual float TargetSpin() const { return 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsTypes();
    friend struct PhysicsState;
    friend class Rigidbody;

    /// Makes the Box2D joint when both bodies are live; returns whether it is joined.
    bool TryJoin();

    // Settings (scene data).
    Handle<Rigidbody> _connectedBody;
    glm::vec2 _anchor{0.0f};
    JointBreakLimit _breakForce;
    JointBreakLimit _breakTorque;
    bool _enableCollision = false;
    bool _enablePreprocessing = true;

    // Live state.
    b2Joint* _joint = nullptr;
    bool _connectedGiven = false;  // a connected body was named when last joined
    bool _broken = false;
    glm::vec2 _impulseSum{0.0f};
    float _angularImpulseSum = 0.0f;
    glm::vec2 _reactionForce{0.0f};
    float _reactionTorque = 0.0f;
    size_t _worldIndex = SIZE_MAX;
};

}  // namespace engine
