/*
 * Ties each joint component to the Box2D joint that acts for it. OnEnable registers the component
 * and tries to join; while a body is not live, TryJoin returns false and can be called again
 * later. Settings the Box2D joint was built with go through Rebuild, which destroys it and joins
 * anew.
 */
#include "engine/physics/joint.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// NaN has to be caught first: std::max(0.0f, NaN) returns 0, a limit that the slightest load would
// pass. Negative values become 0.
float Limit(float value) {
    if (std::isnan(value)) return std::numeric_limits<float>::infinity();
    return std::max(0.0f, value);
}

}  // namespace

Joint::~Joint() {
    if (_joint) DestroyNative();
}

Rigidbody* Joint::ConnectedBody() const { return _connectedBody.Get(); }

Rigidbody* Joint::Body() const { return Owner().GetComponent<Rigidbody>(); }

void Joint::OnEnable() {
    // The flag stays set when the body is destroyed. The handle then reads null, and only the flag
    // tells a slack joint from one held to the world.
    _connectedGiven = _connectedGiven || static_cast<bool>(_connectedBody);
    _breakForce.value = Limit(_breakForce.value);
    _breakTorque.value = Limit(_breakTorque.value);
    Physics().AddJoint(this);
    if (!Body())
        Log::Warning("Joint '" + ObjectName() + "' needs a Rigidbody on its object; it holds nothing until one is added",
                     this);
    TryJoin();
}

void Joint::OnDisable() {
    DestroyNative();
    _reactionForce = glm::vec2(0.0f);
    _reactionTorque = 0.0f;
    Physics().RemoveJoint(this);
}

bool Joint::TryJoin() {
    if (_joint) return true;
    if (_broken || IsDestroying() || !IsActiveAndEnabled()) return false;
    Rigidbody* own = Body();
    if (!own || !own->Native()) return false;
    Rigidbody* other = _connectedBody.Get();
    if (!other && _connectedGiven) return false;  // its body is gone: slack
    if (other && !other->Native()) return false;  // waits for it
    if (other == own) {
        Log::Warning("Joint '" + ObjectName() + "' is connected to its own body; it does nothing", this);
        _connectedGiven = false;
        _connectedBody = nullptr;
        return false;
    }
    // The joint is made from where the transforms say the bodies are, even when code
    // moved them since the last step.
    own->SyncFromTransform();
    if (other) other->SyncFromTransform();
    PhysicsState& s = Physics();
    b2Body* connected = other ? other->Native() : s.ground;
    _joint = CreateNative(*s.world, connected, own->Native(), WorldAnchor());
    if (_joint) _joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return _joint != nullptr;
}

void Joint::DestroyNative() {
    if (_joint) Physics().world->DestroyJoint(_joint);
    _joint = nullptr;
}

void Joint::ReplaceNative(b2Joint* joint) {
    _joint = joint;
    if (_joint) _joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

// Only drops the pointer, since Box2D frees the joint itself here. The comparison matters to
// subclasses with helper joints, whose loss must leave _joint alone.
void Joint::ForgetNative(b2Joint* joint) {
    if (joint == _joint) _joint = nullptr;
}

void Joint::AddSubStepImpulse(glm::vec2& linear, float& angular) const {
    // With an inverse step of 1 Box2D reports the sub-step's impulse itself.
    linear += ToGlm(_joint->GetReactionForce(1.0f));
    angular += _joint->GetReactionTorque(1.0f);
}

// The rest is taken afresh from the present placement: a hinge standing at 30 degrees reads 0
// afterwards. While disabled nothing is made; OnEnable joins later with the new settings.
void Joint::Rebuild() {
    if (!IsActiveAndEnabled() || _broken) return;
    DestroyNative();
    TryJoin();
}

// Passing null clears the flag too, so the joint is made to the world instead of staying slack.
void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    _connectedGiven = body != nullptr;
    Rebuild();
}

void Joint::SetAnchor(glm::vec2 local) {
    if (!IsFinite(local)) return;
    _anchor = local;
    Rebuild();
}

glm::vec2 Joint::WorldAnchor() const {
    glm::vec3 p = GetTransform().TransformPoint({_anchor, 0.0f});
    return {p.x, p.y};
}

void Joint::SetBreakForce(float force) { _breakForce.value = Limit(force); }
void Joint::SetBreakTorque(float torque) { _breakTorque.value = Limit(torque); }

void Joint::SetEnableCollision(bool enable) {
    // An unchanged value skips the rebuild, which would reset the joint's rest.
    if (_enableCollision == enable) return;
    _enableCollision = enable;
    Rebuild();
}

}  // namespace engine
