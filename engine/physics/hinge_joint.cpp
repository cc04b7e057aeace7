#include "engine/physics/hinge_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Box2D's weld treats a stiffness of 0 as rigid; a pure damper needs a trace of spring.
constexpr float TraceStiffness = 1e-9f;

float Finite(float value, float fallback = 0.0f) { return std::isfinite(value) ? value : fallback; }

JointSpring Clean(JointSpring s) {
    return {std::max(0.0f, Finite(s.Spring)), std::max(0.0f, Finite(s.Damper)), Finite(s.TargetPosition)};
}

}  // namespace

b2RevoluteJoint* HingeJoint::Revolute() const { return static_cast<b2RevoluteJoint*>(NativeJoint()); }

b2Joint* HingeJoint::CreateNative(b2World& world, b2Body* connected, b2Body* own, glm::vec2 worldAnchor) {
    b2RevoluteJointDef def;
    def.Initialize(connected, own, ToB2(worldAnchor));
    def.collideConnected = EnableCollision();
    float lower = glm::radians(Finite(_limits.Min)), upper = glm::radians(Finite(_limits.Max));
    def.enableLimit = _useLimits;
    // Box2D requires lower <= upper, so Min 45 with Max -45 becomes the range -45 to 45.
    def.lowerAngle = std::min(lower, upper);
    def.upperAngle = std::max(lower, upper);
    def.enableMotor = _useMotor;
    def.motorSpeed = glm::radians(Finite(_motor.TargetVelocity));
    def.maxMotorTorque = std::max(0.0f, Finite(_motor.Force));
    // MakeSpring() measures its target from this angle, so it must be stored before that call.
    _referenceAngle = def.referenceAngle;
    // Settings that did not pass through SetSpring() get cleaned here, before MakeSpring() tests
    // them.
    _spring = Clean(_spring);
    auto* revolute = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    // The joint is passed in because NativeJoint() stays null until TryJoin() stores the return
    // value.
    MakeSpring(revolute);
    return revolute;
}

// The base class knows nothing of the weld, which would go on pulling the bodies if it stayed.
void HingeJoint::DestroyNative() {
    DestroySpring();
    Joint::DestroyNative();
}

// Box2D is already destroying the joint, so the pointer is only cleared; destroying it here would
// free it twice.
void HingeJoint::ForgetNative(b2Joint* joint) {
    if (joint == _springJoint) _springJoint = nullptr;
    else Joint::ForgetNative(joint);
}

void HingeJoint::MakeSpring(b2RevoluteJoint* revolute) {
    // The spring's weld holds the same anchor as the hinge. The solver shares that load
    // between the two as it likes, and over many steps each may carry a large impulse the
    // other cancels. Removing one alone would let the other's impulse loose on the limbs
    // at the next step's warm start, throwing them far: both start afresh instead.
    const bool hadSpring = _springJoint != nullptr;
    DestroySpring();
    if (hadSpring && revolute) revolute = RenewRevolute(revolute);
    if (!revolute || !_useSpring || (_spring.Spring <= 0 && _spring.Damper <= 0)) return;
    // A weld on the same anchor, soft about its angle, with the target as its rest: Box2D
    // solves it implicitly inside each sub-step, so stiff springs and dampers stay stable.
    b2WeldJointDef def;
    def.bodyA = revolute->GetBodyA();
    def.bodyB = revolute->GetBodyB();
    def.localAnchorA = revolute->GetLocalAnchorA();
    def.localAnchorB = revolute->GetLocalAnchorB();
    def.referenceAngle = _referenceAngle + glm::radians(_spring.TargetPosition);
    def.stiffness = std::max(_spring.Spring, TraceStiffness);
    def.damping = _spring.Damper;
    def.collideConnected = EnableCollision();
    _springJoint = static_cast<b2WeldJoint*>(Physics().world->CreateJoint(&def));
    _springJoint->GetUserData().pointer = reinterpret_cast<uintptr_t>(static_cast<Joint*>(this));
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
}

b2RevoluteJoint* HingeJoint::RenewRevolute(b2RevoluteJoint* revolute) {
    b2RevoluteJointDef def;
    def.bodyA = revolute->GetBodyA();
    def.bodyB = revolute->GetBodyB();
    def.localAnchorA = revolute->GetLocalAnchorA();
    def.localAnchorB = revolute->GetLocalAnchorB();
    def.referenceAngle = revolute->GetReferenceAngle();
    def.collideConnected = revolute->GetCollideConnected();
    def.enableLimit = revolute->IsLimitEnabled();
    def.lowerAngle = revolute->GetLowerLimit();
    def.upperAngle = revolute->GetUpperLimit();
    def.enableMotor = revolute->IsMotorEnabled();
    def.motorSpeed = revolute->GetMotorSpeed();
    def.maxMotorTorque = revolute->GetMaxMotorTorque();
    b2World& world = *Physics().world;
    world.DestroyJoint(revolute);
    auto* renewed = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    ReplaceNative(renewed);
    return renewed;
}

void HingeJoint::DestroySpring() {
    if (_springJoint) Physics().world->DestroyJoint(_springJoint);
    _springJoint = nullptr;
}

void HingeJoint::SetUseSpring(bool use) {
    if (_useSpring == use) return;
    _useSpring = use;
    if (Revolute()) MakeSpring(Revolute());
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    JointSpring old = _spring;
    _spring = Clean(spring);
    if (!Revolute() || !_useSpring) return;
    bool soft = _spring.Spring > 0 || _spring.Damper > 0;
    // Stiffness and damping can change in place. A new target needs a new weld, as Box2D has no
    // setter for the reference angle.
    if (_springJoint && soft && old.TargetPosition == _spring.TargetPosition) {
        _springJoint->SetStiffness(std::max(_spring.Spring, TraceStiffness));
        _springJoint->SetDamping(_spring.Damper);
        _springJoint->GetBodyA()->SetAwake(true);
        _springJoint->GetBodyB()->SetAwake(true);
        return;
    }
    MakeSpring(Revolute());
}

void HingeJoint::ApplyMotorAndLimits() {
    b2RevoluteJoint* revolute = Revolute();
    if (!revolute) return;
    float lower = glm::radians(Finite(_limits.Min)), upper = glm::radians(Finite(_limits.Max));
    revolute->EnableLimit(_useLimits);
    revolute->SetLimits(std::min(lower, upper), std::max(lower, upper));
    revolute->EnableMotor(_useMotor);
    revolute->SetMotorSpeed(glm::radians(Finite(_motor.TargetVelocity)));
    revolute->SetMaxMotorTorque(std::max(0.0f, Finite(_motor.Force)));
    revolute->GetBodyA()->SetAwake(true);
    revolute->GetBodyB()->SetAwake(true);
}

void HingeJoint::SetUseMotor(bool use) {
    _useMotor = use;
    ApplyMotorAndLimits();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    _motor = motor;
    ApplyMotorAndLimits();
}

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    ApplyMotorAndLimits();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    _limits = limits;
    ApplyMotorAndLimits();
}

float HingeJoint::Angle() const {
    b2RevoluteJoint* revolute = Revolute();
    if (!revolute) return 0.0f;
    // Box2D counts full turns, so a joint angle of 370 degrees reads as 10 here.
    float degrees = glm::degrees(WrapRadians(revolute->GetJointAngle()));
    return degrees;
}

float HingeJoint::Velocity() const {
    b2RevoluteJoint* revolute = Revolute();
    return revolute ? glm::degrees(revolute->GetJointSpeed()) : 0.0f;
}

float HingeJoint::TargetSpin() const {
    return _useMotor ? std::fabs(glm::radians(Finite(_motor.TargetVelocity))) : 0.0f;
}

void HingeJoint::BeforeSubStep() {
    b2RevoluteJoint* revolute = Revolute();
    if (!revolute || !_useMotor) return;
    // A driving motor keeps its bodies awake: Box2D would let a stalled wheel sleep.
    if (_motor.Force > 0 && _motor.TargetVelocity != 0) {
        revolute->GetBodyA()->SetAwake(true);
        revolute->GetBodyB()->SetAwake(true);
    }
    // Nothing to restore here: SetMotor() has already set the motor's switch again when FreeSpin
    // was cleared.
    if (!_motor.FreeSpin) return;
    // A free-spinning motor only drives: off while the hinge already turns faster than the
    // target in the target's direction.
    float target = glm::radians(Finite(_motor.TargetVelocity));
    float speed = revolute->GetJointSpeed();
    // For a target of 2 rad/s the motor is on at 1.5 and off at 2.5; for -2 it is off at -2.5. A
    // target of 0 never drives, so it does not brake either.
    bool drive = target > 0 ? speed < target : target < 0 ? speed > target : false;
    revolute->EnableMotor(drive);
}

void HingeJoint::AddSubStepImpulse(glm::vec2& linear, float& angular) const {
    Joint::AddSubStepImpulse(linear, angular);
    // The spring's load counts towards the reaction as well, not just the hinge's own.
    if (_springJoint) {
        linear += ToGlm(_springJoint->GetReactionForce(1.0f));
        angular += _springJoint->GetReactionTorque(1.0f);
    }
}

}  // namespace engine
