/*
 * Ties a game object's transform and colliders to one Box2D body that lives from OnEnable to
 * OnDisable. Settings are kept in fields and pushed to the body when it exists, so they outlast
 * it, while velocities and forces need a live body and are dropped without one. SyncFromTransform
 * carries a moved transform to the body and WriteToTransform carries the simulated pose back; both
 * record the result in the _synced fields, which is how a write of our own is told from a move by
 * other code. Kinematic targets turn into velocities before the simulation and are settled after
 * it, and the sub-step hooks hold axis locks and the spin cap.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Box2D's SetMassData replaces a mass of zero or less by 1 kg, so a tiny positive floor keeps a
// request for 0 light instead of making it 1 kg.
constexpr float MinMass = 1e-7f;

// Negative, infinite and NaN values all give the fallback; nothing is clamped, so -3 becomes the
// fallback and not 0.
float NonNegative(float value, float fallback) { return std::isfinite(value) && value >= 0 ? value : fallback; }

// Hands `ok` back unchanged, so a setter can use it as its guard. Callers test it before `_body`,
// which means a bad value is reported on a disabled body too.
bool Warned(bool ok, const Rigidbody& body, const char* what) {
    if (!ok) Log::Warning(std::string("Rigidbody: ") + what + " must be a finite number; ignored", &body);
    return ok;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (_body) DestroyBody();
}

// Starts at the object itself and climbs to the root. A body counts as live while `_body` is set,
// so disabled ones and ones being destroyed are passed over and the search goes on to their
// ancestors. With two on one object, the first in component order wins.
Rigidbody* Rigidbody::Above(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->_body && !body->IsDestroying())
                return body;
    return nullptr;
}

// Repairs fields that were filled without the setters. A mass of NaN becomes 1 and a mass of -5
// becomes MinMass; an angular drag of -1 goes back to the default 0.05, whereas SetAngularDrag(-1)
// gives 0.
void Rigidbody::Sanitize() {
    _mass = std::isfinite(_mass) ? std::max(_mass, MinMass) : 1.0f;
    _drag = NonNegative(_drag, 0.0f);
    _angularDrag = NonNegative(_angularDrag, 0.05f);
    _maxAngularVelocity = NonNegative(_maxAngularVelocity, 7.0f);
}

// The order matters: the body has to exist before the collider loop, because Above() recognises
// only bodies with a live `_body`, and the mass is set once the fixtures are in place.
void Rigidbody::OnEnable() {
    PhysicsState& s = Physics();
    Sanitize();
    CreateBody();
    s.AddBody(this);
    // Colliders below that had no closer body (or none at all) now shape this one.
    for (Collider* c : Owner().GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || c->_attached == this) continue;
        // A collider with a nearer live body keeps it. If a parent body is enabled first it takes
        // the child's colliders, and the child's body takes them over when it is enabled in turn.
        if (Above(c->Owner()) != this) continue;
        c->Detach();
        c->Attach();
    }
    // Adding or removing fixtures can make Box2D recompute the mass from area and density, which
    // would leave a 4 m^2 shape at 4 kg whatever `_mass` says.
    ApplyMass();
    s.JoinWaitingJoints();
    s.FlushImmediate();
}

// Colliders let go of their fixtures before DestroyBody, since Box2D frees a body's fixtures along
// with it and their pointers would dangle. The loop runs over a copy, so it stays valid even if
// `_colliders` changes on the way.
void Rigidbody::OnDisable() {
    PhysicsState& s = Physics();
    // The colliders find their new body (a parent's, or none) at the next step, unless
    // they are switching off with this one.
    for (Collider* c : std::vector<Collider*>(_colliders)) {
        c->DestroyFixtures();
        c->_attached = nullptr;
        c->_body = nullptr;
        c->_needsAttach = true;
    }
    _colliders.clear();
    DestroyBody();
    s.RemoveBody(this);
    s.FlushImmediate();
}

// Starts every piece of live state from the transform: both poses are equal, so nothing is
// interpolated from an old place, and pending kinematic targets and velocities are gone.
void Rigidbody::CreateBody() {
    Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    float angle = PlaneAngle(q);

    b2BodyDef def;
    def.type = _isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = {p.x, p.y};
    def.angle = angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = Physics().CreateBody(def);
    ApplySettings();

    // Splits the rotation into a turn about z, which Box2D simulates, and the rest, so that
    // RotationZ(angle) * _baseRotation gives back q. A model tilted about x keeps its tilt while
    // the body turns.
    _baseRotation = glm::normalize(RotationZ(-angle) * q);
    _syncedPosition = p;
    _syncedRotation = q;
    _previousPose = _currentPose = {p.x, p.y, angle};
    _frozenPosition = {p.x, p.y};
    _kinematicVelocity = glm::vec2(0.0f);
    _kinematicSpin = 0.0f;
    _hasMoveTarget = _hasRotateTarget = false;
    _outOfBounds = false;
}

void Rigidbody::DestroyBody() {
    if (!_body) return;
    // Box2D takes the joints with the body; the destruction listener tells them.
    Physics().world->DestroyBody(_body);
    _body = nullptr;
}

// ApplyMass comes last because a change of SetFixedRotation makes Box2D reset the mass data.
void Rigidbody::ApplySettings() {
    if (!_body) return;
    _body->SetLinearDamping(_drag);
    _body->SetAngularDamping(_angularDrag);
    _body->SetGravityScale(_useGravity ? 1.0f : 0.0f);
    _body->SetFixedRotation((_constraints & FreezeRotationZ) != 0);
    _body->SetBullet(_continuousCollision);
    ApplyMass();
}

// Scales the shapes' area data to `_mass`. A 2 x 1 m box has area mass 2 and inertia 2 * (4 + 1) /
// 12 = 0.833; with `_mass` 6 that becomes 0.833 * 3 = 2.5. It must run again after anything that
// makes Box2D reset the mass data. Kinematic bodies have no mass in Box2D and are skipped.
void Rigidbody::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // The fixtures have density 1, so Box2D's mass data holds their area and its moments.
    bool hasArea = false;
    // Edges and chains enclose no area, so a body made of them alone takes the fallback centre and
    // inertia below and avoids a division by a zero shape mass.
    for (const b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
        hasArea |= f->GetDensity() > 0 && (f->GetType() == b2Shape::e_circle || f->GetType() == b2Shape::e_polygon);
    _body->ResetMassData();
    b2MassData shapes;
    _body->GetMassData(&shapes);
    b2MassData out;
    out.mass = _mass;
    b2Vec2 center = _customCenter ? ToB2(_centerOfMass) : (hasArea ? shapes.center : b2Vec2(0, 0));
    float inertia = _mass / 6.0f;  // a 1 m square's, for a body without area
    if (hasArea && !_body->IsFixedRotation()) {
        // Box2D reports inertia about the body's origin; the parallel-axis term is taken off to
        // get it about the centre of mass.
        float aboutCenter = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
        inertia = aboutCenter * (_mass / shapes.mass);
    }
    out.center = center;
    // SetMassData expects inertia about the origin again. With the 6 kg box above centred at (1,
    // 0) this is 2.5 + 6 * 1 = 8.5. The floor keeps the value positive, as Box2D ignores an
    // inertia of 0 and the body would not turn.
    out.I = std::max(inertia, 1e-9f) + _mass * b2Dot(center, center);
    _body->SetMassData(&out);
}

// Undoes the origin offset in GetInertia. With rotation frozen the result is 0, and the max
// absorbs a slightly negative rounding error.
float Rigidbody::LocalInertia() const {
    if (!_body) return 0.0f;
    b2Vec2 c = _body->GetLocalCenter();
    return std::max(0.0f, _body->GetInertia() - _body->GetMass() * b2Dot(c, c));
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (!_body) return;
    PhysicsState& s = Physics();
    // Box2D remakes the contacts; their ends wait for the next delivery like in-step ones,
    // and the begins that follow the next step keep every listener's count balanced.
    s.queueEnds = true;
    _body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    s.queueEnds = false;
    _hasMoveTarget = _hasRotateTarget = false;
    // Box2D applies no damping to kinematic bodies, so a leftover velocity would carry the body on
    // without end.
    if (kinematic) {
        _kinematicVelocity = glm::vec2(0.0f);
        _kinematicSpin = 0.0f;
        _body->SetLinearVelocity(b2Vec2(0, 0));
        _body->SetAngularVelocity(0.0f);
    } else {
        // SetType resets the mass data to the fixtures' area, so `_mass` has to be applied again.
        ApplyMass();
    }
    _body->SetAwake(true);
}

void Rigidbody::SetMass(float mass) {
    if (!Warned(std::isfinite(mass), *this, "mass")) return;
    _mass = std::max(mass, MinMass);
    ApplyMass();
}

glm::vec2 Rigidbody::CenterOfMass() const { return _body ? ToGlm(_body->GetLocalCenter()) : _centerOfMass; }

void Rigidbody::SetCenterOfMass(glm::vec2 local) {
    if (!Warned(IsFinite(local), *this, "centre of mass")) return;
    _customCenter = true;
    _centerOfMass = local;
    ApplyMass();
}

void Rigidbody::ResetCenterOfMass() {
    _customCenter = false;
    ApplyMass();
}

glm::vec2 Rigidbody::WorldCenterOfMass() const {
    if (_body) return ToGlm(_body->GetWorldCenter());
    glm::vec3 p = GetTransform().TransformPoint({_centerOfMass, 0.0f});
    return {p.x, p.y};
}

float Rigidbody::Inertia() const { return LocalInertia(); }

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_body) {
        _body->SetGravityScale(use ? 1.0f : 0.0f);
        _body->SetAwake(true);
    }
}

void Rigidbody::SetDrag(float drag) {
    if (!Warned(std::isfinite(drag), *this, "drag")) return;
    _drag = std::max(0.0f, drag);
    if (_body) _body->SetLinearDamping(_drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Warned(std::isfinite(drag), *this, "angular drag")) return;
    _angularDrag = std::max(0.0f, drag);
    if (_body) _body->SetAngularDamping(_angularDrag);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!Warned(!std::isnan(radiansPerSecond), *this, "maximum angular velocity")) return;
    _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetInterpolate(bool interpolate) { _interpolate = interpolate; }

void Rigidbody::SetContinuousCollision(bool continuous) {
    _continuousCollision = continuous;
    if (_body) _body->SetBullet(continuous);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    _constraints = constraints;
    if (!_body) return;
    // The lock holds the body where it is at this call, so setting the same constraints again
    // after it has moved takes the new place as the anchor.
    _frozenPosition = ToGlm(_body->GetPosition());
    bool fixed = (constraints & FreezeRotationZ) != 0;
    if (fixed != _body->IsFixedRotation()) {
        _body->SetFixedRotation(fixed);
        ApplyMass();
    }
}

glm::vec2 Rigidbody::Velocity() const { return _body ? ToGlm(_body->GetLinearVelocity()) : glm::vec2(0.0f); }

void Rigidbody::SetVelocity(glm::vec2 velocity) {
    if (!Warned(IsFinite(velocity), *this, "velocity") || !_body) return;
    // Remembered as well as applied, because a MovePosition overwrites the body's velocity for one
    // step and FinishKinematicMove restores this one.
    if (_isKinematic) _kinematicVelocity = velocity;
    _body->SetLinearVelocity(ToB2(velocity));
    if (velocity != glm::vec2(0.0f)) _body->SetAwake(true);
}

float Rigidbody::AngularVelocity() const { return _body ? _body->GetAngularVelocity() : 0.0f; }

void Rigidbody::SetAngularVelocity(float radiansPerSecond) {
    if (!Warned(std::isfinite(radiansPerSecond), *this, "angular velocity") || !_body) return;
    // AfterSubStep caps dynamic bodies only, so for a kinematic spin this clamp is what applies
    // the limit: a request for 10 with the default cap gives 7.
    float w = std::clamp(radiansPerSecond, -_maxAngularVelocity, _maxAngularVelocity);
    if (_isKinematic) _kinematicSpin = w;
    _body->SetAngularVelocity(w);
    if (w != 0) _body->SetAwake(true);
}

glm::vec2 Rigidbody::PointVelocity(glm::vec2 worldPoint) const {
    return _body ? ToGlm(_body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : glm::vec2(0.0f);
}

glm::vec2 Rigidbody::Position() const {
    if (_body) return ToGlm(_body->GetPosition());
    glm::vec3 p = GetTransform().Position();
    return {p.x, p.y};
}

float Rigidbody::Rotation() const {
    float radians = _body ? _body->GetAngle() : PlaneAngle(GetTransform().Rotation());
    return glm::degrees(radians);
}

glm::vec2 Rigidbody::InterpolatedPosition() const {
    if (!_body) return Position();
    if (!_interpolate) return {_currentPose.x, _currentPose.y};
    float t = Time::PhysicsInterpolation();
    return glm::mix(glm::vec2(_previousPose), glm::vec2(_currentPose), t);
}

float Rigidbody::InterpolatedRotation() const {
    if (!_body) return Rotation();
    if (!_interpolate) return glm::degrees(_currentPose.z);
    float t = Time::PhysicsInterpolation();
    // A plain linear blend is enough because the angles are kept continuous: from 350 to 370
    // degrees, halfway is 360 and not a swing back through 180.
    return glm::degrees(_previousPose.z + (_currentPose.z - _previousPose.z) * t);
}

// Takes the object's matrix out of the current pose and puts it into the drawn one, so children
// keep their offset. With the body going from x = 1 to x = 2 and a fraction of 0.5, a child at x =
// 3 is drawn at 2.5.
glm::mat4 Rigidbody::InterpolatedMatrix(const GameObject& object) const {
    glm::mat4 world = object.GetTransform().LocalToWorld();
    if (!_body || !_interpolate) return world;
    glm::vec2 p = InterpolatedPosition();
    float a = glm::radians(InterpolatedRotation());
    glm::mat4 now = PlaneFrame(glm::vec2(_currentPose), _currentPose.z);
    return PlaneFrame(p, a) * glm::inverse(now) * world;
}

// Box2D divides by the mass, so the mass-independent modes multiply by it first: a VelocityChange
// of 3 on 2 kg is an impulse of 6 and adds 3 m/s. The `true` arguments wake a sleeping body.
void Rigidbody::AddForce(glm::vec2 force, ForceMode mode) {
    if (!Warned(IsFinite(force), *this, "force") || !_body || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _body->ApplyForceToCenter(ToB2(force), true); break;
        case ForceMode::Acceleration: _body->ApplyForceToCenter(ToB2(force * _body->GetMass()), true); break;
        case ForceMode::Impulse: _body->ApplyLinearImpulseToCenter(ToB2(force), true); break;
        case ForceMode::VelocityChange:
            _body->ApplyLinearImpulseToCenter(ToB2(force * _body->GetMass()), true);
            break;
    }
}

void Rigidbody::AddRelativeForce(glm::vec2 localForce, ForceMode mode) {
    if (!_body) return;
    AddForce(ToGlm(_body->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode mode) {
    if (!Warned(IsFinite(force) && IsFinite(worldPoint), *this, "force") || !_body || _isKinematic) return;
    float m = _body->GetMass();
    switch (mode) {
        case ForceMode::Force: _body->ApplyForce(ToB2(force), ToB2(worldPoint), true); break;
        case ForceMode::Acceleration: _body->ApplyForce(ToB2(force * m), ToB2(worldPoint), true); break;
        case ForceMode::Impulse: _body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true); break;
        case ForceMode::VelocityChange: _body->ApplyLinearImpulse(ToB2(force * m), ToB2(worldPoint), true); break;
    }
}

// Inertia plays the part mass has in AddForce: a VelocityChange of 2 with inertia 2.5 is an
// angular impulse of 5 and adds 2 rad/s.
void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!Warned(std::isfinite(torque), *this, "torque") || !_body || _isKinematic) return;
    float inertia = LocalInertia();
    switch (mode) {
        case ForceMode::Force: _body->ApplyTorque(torque, true); break;
        case ForceMode::Acceleration: _body->ApplyTorque(torque * inertia, true); break;
        case ForceMode::Impulse: _body->ApplyAngularImpulse(torque, true); break;
        case ForceMode::VelocityChange: _body->ApplyAngularImpulse(torque * inertia, true); break;
    }
}

// With force 100, radius 10 and the nearest surface 4 m away, the falloff is 0.6 and the push 60.
// With the centre of mass 3 m to the right and a modifier of 2, the push points along (3, 2).
void Rigidbody::AddExplosionForce(float force, glm::vec2 center, float radius, float upwardsModifier, ForceMode mode) {
    if (!Warned(std::isfinite(force) && IsFinite(center) && std::isfinite(radius) && std::isfinite(upwardsModifier),
                *this, "explosion") ||
        !_body || _isKinematic)
        return;
    glm::vec2 mass = WorldCenterOfMass();
    float distance = std::numeric_limits<float>::infinity();
    for (const Collider* c : _colliders)
        if (c->HasShape()) distance = std::min(distance, c->DistanceTo(center));
    // Without a collider that has a shape, the distance is taken to the centre of mass.
    if (!std::isfinite(distance)) distance = glm::length(mass - center);
    if (radius > 0 && distance > radius) return;
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    glm::vec2 away = mass - (center - glm::vec2(0.0f, upwardsModifier));
    float length = glm::length(away);
    // A blast right at the centre of mass has no direction, so it pushes straight up instead of
    // dividing by zero.
    glm::vec2 direction = length > 1e-6f ? away / length : glm::vec2(0.0f, 1.0f);
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(glm::vec2 position) {
    if (!Warned(IsFinite(position), *this, "position") || !_body) return;
    // Just the target is stored here; the last call before a step wins, and PrepareKinematicMove
    // turns it into a velocity.
    if (_isKinematic) {
        _hasMoveTarget = true;
        _moveTarget = position;
        return;
    }
    _body->SetTransform(ToB2(position), _body->GetAngle());
    _body->SetAwake(true);
    _currentPose = {position.x, position.y, _body->GetAngle()};
    // Equal poses make the jump show at once, without a frame drawn somewhere in between.
    _previousPose = _currentPose;
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, _syncedPosition.z});
    // Read back from the transform, not copied from the argument: SyncFromTransform compares
    // exactly, and a value rounded on its way through a parent would look like a move by other
    // code.
    _syncedPosition = t.Position();
    _syncedRotation = t.Rotation();
    _frozenPosition = position;
}

void Rigidbody::MoveRotation(float degrees) {
    if (!Warned(std::isfinite(degrees), *this, "rotation") || !_body) return;
    float radians = glm::radians(degrees);
    float current = _body->GetAngle();
    // Goes the short way round from the present angle: from 350 degrees, a request for 10 gives
    // 370, a turn of 20 and not of -340.
    float target = current + WrapRadians(radians - current);
    if (_isKinematic) {
        _hasRotateTarget = true;
        _rotateTarget = target;
        return;
    }
    _body->SetTransform(_body->GetPosition(), target);
    _body->SetAwake(true);
    _currentPose.z = target;
    _previousPose = _currentPose;
    Transform& t = GetTransform();
    t.SetRotation(RotationZ(target) * _baseRotation);
    _syncedPosition = t.Position();
    _syncedRotation = t.Rotation();
}

bool Rigidbody::IsSleeping() const { return _body && !_body->IsAwake(); }

void Rigidbody::WakeUp() {
    if (_body) _body->SetAwake(true);
}

bool Rigidbody::SyncFromTransform() {
    if (!_body) return false;
    Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    if (p == _syncedPosition && q == _syncedRotation) return false;
    float target = PlaneAngle(q);
    // Keep Box2D's angle continuous, so hinge angles and limits do not jump by a turn.
    float current = _body->GetAngle();
    float angle = current + WrapRadians(target - current);
    _baseRotation = glm::normalize(RotationZ(-target) * q);
    // Brings back a body that CheckBounds switched off. If the new place is outside the bounds
    // too, the next check switches it off again.
    if (_outOfBounds && IsFinite({p.x, p.y})) {
        _outOfBounds = false;
        _body->SetEnabled(true);
    }
    _body->SetTransform({p.x, p.y}, angle);
    _body->SetAwake(true);
    _syncedPosition = p;
    _syncedRotation = q;
    _previousPose = _currentPose = {p.x, p.y, angle};
    _frozenPosition = {p.x, p.y};
    return true;
}

// Picks the velocity that covers the distance in `dt`: 0.2 m in 0.02 s is 10 m/s. Moving by
// velocity lets Box2D push what is in the way, which a SetTransform would not. `dt` must not be 0.
void Rigidbody::PrepareKinematicMove(float dt) {
    if (!_body || !_isKinematic) return;
    if (_hasMoveTarget) {
        _body->SetLinearVelocity(ToB2((_moveTarget - ToGlm(_body->GetPosition())) / dt));
        _body->SetAwake(true);
    }
    if (_hasRotateTarget) {
        _body->SetAngularVelocity((_rotateTarget - _body->GetAngle()) / dt);
        _body->SetAwake(true);
    }
}

void Rigidbody::FinishKinematicMove() {
    if (!_body || !_isKinematic || !(_hasMoveTarget || _hasRotateTarget)) return;
    // Land exactly on the target, then carry on at the velocity code gave the body.
    b2Vec2 p = _hasMoveTarget ? ToB2(_moveTarget) : _body->GetPosition();
    float a = _hasRotateTarget ? _rotateTarget : _body->GetAngle();
    _body->SetTransform(p, a);
    // The body still has the speed of the move; without this it would slide on past its target in
    // the next step.
    _body->SetLinearVelocity(ToB2(_kinematicVelocity));
    _body->SetAngularVelocity(_kinematicSpin);
    _hasMoveTarget = _hasRotateTarget = false;
}

// Clears speed along locked axes that forces, impulses or SetVelocity built up, so the solver does
// not start out by moving the body that way.
void Rigidbody::BeforeSubStep() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    if (_constraints & (FreezePositionX | FreezePositionY)) {
        b2Vec2 v = _body->GetLinearVelocity();
        if (_constraints & FreezePositionX) v.x = 0;
        if (_constraints & FreezePositionY) v.y = 0;
        _body->SetLinearVelocity(v);
    }
}

// Gravity and contacts can still add speed or drift within the sub-step, so the locked coordinates
// are put back to `_frozenPosition` afterwards.
void Rigidbody::AfterSubStep() {
    // A sleeping body neither turns nor moves: nothing to cap or hold.
    if (!_body || _body->GetType() != b2_dynamicBody || !_body->IsAwake()) return;
    float w = _body->GetAngularVelocity();
    if (std::fabs(w) > _maxAngularVelocity) _body->SetAngularVelocity(std::copysign(_maxAngularVelocity, w));
    if (_constraints & (FreezePositionX | FreezePositionY)) {
        b2Vec2 p = _body->GetPosition();
        b2Vec2 v = _body->GetLinearVelocity();
        if (_constraints & FreezePositionX) {
            p.x = _frozenPosition.x;
            v.x = 0;
        }
        if (_constraints & FreezePositionY) {
            p.y = _frozenPosition.y;
            v.y = 0;
        }
        // SetTransform also updates the fixtures in the broad phase, so it is skipped when the
        // body has not drifted.
        if (p != _body->GetPosition()) _body->SetTransform(p, _body->GetAngle());
        _body->SetLinearVelocity(v);
    }
}

// A body on the edge itself is still inside. One already switched off returns early, so the
// warning comes once and not at every check.
void Rigidbody::CheckBounds(glm::vec2 min, glm::vec2 max) {
    if (!_body || !_body->IsEnabled() || _body->GetType() != b2_dynamicBody) return;
    glm::vec2 p = ToGlm(_body->GetPosition());
    bool finite = IsFinite(p) && std::isfinite(_body->GetAngle());
    if (finite && p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y) return;
    Log::Warning(finite ? "Rigidbody left the world bounds; it is switched off until moved back"
                        : "Rigidbody's placement is no longer a number; it is switched off until moved",
                 this);
    _outOfBounds = true;
    // A NaN placement cannot be kept, so the body returns to its last recorded pose and stands
    // still there. A body with a finite placement stays where it left the bounds.
    if (!finite) {
        _body->SetTransform(ToB2(glm::vec2(_currentPose)), _currentPose.z);
        _body->SetLinearVelocity(b2Vec2(0, 0));
        _body->SetAngularVelocity(0);
    }
    _body->SetEnabled(false);
}

// Counts the ancestors: 0 for a root object, 2 for a grandchild of one.
int Rigidbody::HierarchyDepth() const {
    int depth = 0;
    for (const GameObject* o = Owner().Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

void Rigidbody::WriteToTransform() {
    if (!_body || !_body->IsEnabled()) {
        // A switched-off body stands still, so the poses are made equal and interpolation stops
        // moving it.
        _previousPose = _currentPose;
        return;
    }
    b2Vec2 p = _body->GetPosition();
    glm::vec3 pose{p.x, p.y, _body->GetAngle()};
    // Done before the early return, so a body that has come to rest ends with two equal poses and
    // is not drawn gliding between the old ones. The return also spares resting bodies the
    // transform write.
    _previousPose = _currentPose;
    if (pose == _currentPose) return;
    _currentPose = pose;
    Transform& t = GetTransform();
    t.SetPositionAndRotation({p.x, p.y, _syncedPosition.z}, RotationZ(pose.z) * _baseRotation);
    _syncedPosition = t.Position();
    _syncedRotation = t.Rotation();
}

}  // namespace engine
