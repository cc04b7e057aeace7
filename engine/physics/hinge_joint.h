#pragma once
// A hinge about z: limits, a spring towards a target angle and a motor.

#include "engine/physics/joint.h"

class b2RevoluteJoint;
class b2WeldJoint;

namespace engine {

/// A hinge's spring. The torque is Spring x (target - angle) - Damper x relative spin,
/// angles in radians, solved implicitly inside every sub-step, so any non-negative pair
/// is stable.
struct JointSpring {
    /// Newton-metres per radian.
    float Spring = 0.0f;
    /// Newton-metre-seconds per radian.
    float Damper = 0.0f;
    /// Degrees from the rest angle.
    float TargetPosition = 0.0f;
};

/// A hinge's motor.
struct JointMotor {
    /// Degrees per second of the own body relative to the connected one.
    float TargetVelocity = 0.0f;
    /// Most torque the motor applies (newton-metres).
    float Force = 0.0f;
    /// When true the motor only drives: it never brakes a hinge that turns faster than
    /// the target in the target's direction.
    bool FreeSpin = false;
};

/// A hinge's angle range in degrees from the rest angle.
struct JointLimits {
    float Min = 0.0f;
    float Max = 0.0f;
};

/// Holds the own body to the connected one at the anchor, free to turn about z.
class HingeJoint : public Joint {
public:
    HingeJoint() = default;

    bool UseSpring() const { return _useSpring; }
    void SetUseSpring(bool use);
    const JointSpring& Spring() const { return _spring; }
    /// Takes effect at once; cheap enough to change every step.
    void SetSpring(const JointSpring& spring);

    bool UseMotor() const { return _useMotor; }
    void SetUseMotor(bool use);
    const JointMotor& Motor() const { return _motor; }
    void SetMotor(const JointMotor& motor);

    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& Limits() const { return _limits; }
    void SetLimits(const JointLimits& limits);

    /// Angle of the own body relative to the connected one, from the rest angle, in
    /// degrees within (-180, 180].
    float Angle() const;
    /// Relative spin in degrees per second.
    float Velocity() const;

protected:
    b2Joint* CreateNative(b2World& world, b2Body* connected, b2Body* own, glm::vec2 worldAnchor) override;
    void DestroyNative() override;
    void BeforeSubStep() override;
    void AddSubStepImpulse(glm::vec2& linear, float& angular) const override;
    void ForgetNative(b2Joint* joint) override;
    float TargetSpin() const override;

private:
    friend void RegisterPhysicsTypes();

    b2RevoluteJoint* Revolute() const;
    void ApplyMotorAndLimits();
    /// The spring is a second, soft joint on the same anchor whose rest is the target.
    void MakeSpring(b2RevoluteJoint* revolute);
    /// Makes the revolute joint anew on its own anchors, rest and settings, so it starts
    /// without the impulses it carried into the solver's next step.
    b2RevoluteJoint* RenewRevolute(b2RevoluteJoint* revolute);
    void DestroySpring();

    bool _useSpring = false;
    JointSpring _spring;
    bool _useMotor = false;
    JointMotor _motor;
    bool _useLimits = false;
    JointLimits _limits;

    b2WeldJoint* _springJoint = nullptr;
    float _referenceAngle = 0.0f;  // radians, the rest of the revolute joint
};

}  // namespace engine
