/*
 * Keeps a collider's Box2D fixtures matched to its settings, its object's placement and the body
 * it belongs to. Enabling joins the collider to a Rigidbody found from its object, or gives it a
 * static body of its own, and the derived BuildShapes then supplies the shapes in that body's
 * frame. Each build caches the placement, layer and scale it used, and Sync compares these with
 * the present ones to redo only what changed. Setters either patch live fixtures and contacts or
 * go through Rebuild, and the queries read the fixtures directly.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"

namespace engine {
namespace {

/// Whether two collider placements differ enough in the plane to remake the shapes.
bool Moved(const glm::mat4& a, const glm::mat4& b) {
    // The tolerance is absolute up to a magnitude of 1 and relative above it: at 200 a difference
    // of up to 0.002 passes as unmoved.
    auto differ = [](float x, float y) { return std::fabs(x - y) > 1e-5f * std::max(1.0f, std::fabs(x)); };
    return differ(a[0][0], b[0][0]) || differ(a[0][1], b[0][1]) || differ(a[1][0], b[1][0]) ||
           differ(a[1][1], b[1][1]) || differ(a[3][0], b[3][0]) || differ(a[3][1], b[3][1]);
}

// Holds only for a frame of rotation and translation, since a scale would not be undone. For a
// frame turned 90 degrees at (2, 0), the world point (2, 1) comes back as (1, 0).
glm::mat4 RigidInverse(const glm::mat4& frame) {
    glm::mat4 out(1.0f);
    // Transpose of the rotation, then the turned-back translation.
    out[0][0] = frame[0][0];
    out[0][1] = frame[1][0];
    out[1][0] = frame[0][1];
    out[1][1] = frame[1][1];
    glm::vec2 t(frame[3][0], frame[3][1]);
    out[3][0] = -(out[0][0] * t.x + out[1][0] * t.y);
    out[3][1] = -(out[0][1] * t.x + out[1][1] * t.y);
    return out;
}

}  // namespace

Collider::~Collider() {
    // OnDisable leaves _body null, so this acts only on a collider destroyed while still attached.
    if (_body) Detach();
}

void Collider::OnEnable() {
    PhysicsState& s = Physics();
    s.AddCollider(this);
    Attach();
    s.FlushImmediate();
}

void Collider::OnDisable() {
    PhysicsState& s = Physics();
    s.ForgetTriggerPairs(this);
    Detach();
    _needsAttach = false;
    s.RemoveCollider(this);
    s.FlushImmediate();
}

// Expects the collider to hold no body: an earlier static body would be lost here, and an earlier
// Rigidbody would list the collider twice.
void Collider::Attach() {
    _needsAttach = false;
    PhysicsState& s = Physics();
    Rigidbody* body = Rigidbody::Above(Owner());
    _attached = body;
    _builtParent = Owner().Parent();
    if (body) {
        _body = body->_body;
        body->_colliders.push_back(this);
    } else {
        Transform& t = GetTransform();
        // The static body takes only position and turn; scale goes into the shapes through
        // LocalToBody.
        glm::vec3 p = t.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = PlaneAngle(t.Rotation());
        _staticBody = s.CreateBody(def);
        _body = _staticBody;
        _syncedPosition = p;
        _syncedRotation = t.Rotation();
    }
    MakeFixtures();
    // Comes after the fixtures exist, so that the body's mass can take them into account.
    if (body) body->ApplyMass();
}

void Collider::Detach() {
    // Must come first: destroying a Box2D body frees its fixtures, which would leave dangling
    // pointers in _fixtures.
    DestroyFixtures();
    if (_attached) {
        Rigidbody* body = _attached;
        _attached = nullptr;
        std::erase(body->_colliders, this);
        body->ApplyMass();
    }
    if (_staticBody) {
        Physics().world->DestroyBody(_staticBody);
        _staticBody = nullptr;
    }
    _body = nullptr;
}

glm::mat4 Collider::LocalToBody() const {
    const Transform& own = GetTransform();
    glm::mat4 frame = _attached ? PlaneFrame(_attached->GetTransform()) : PlaneFrame(own);
    glm::mat4 offset(1.0f);
    offset[3][0] = _offset.x;
    offset[3][1] = _offset.y;
    // Read from right to left: shift by the offset, go to world space with the object's scale,
    // then back into the body's frame. An offset of (1, 0) on an unturned static object scaled by
    // 2 ends at (2, 0).
    return RigidInverse(frame) * own.LocalToWorld() * offset;
}

// Appends to _fixtures, so callers empty the list first. The values cached here are what Sync
// later compares against.
void Collider::MakeFixtures() {
    if (!_body) return;
    glm::mat4 m = LocalToBody();
    _builtLocalToBody = m;
    _builtLayer = Owner().Layer();
    _builtScale = GetTransform().LossyScale();
    if (_attached) _builtBase = _attached->_baseRotation;
    ShapeBuilder builder(m);
    BuildShapes(builder);
    // Every rebuild passes here, so the flag keeps a collider that stays without area from
    // repeating the warning.
    if (builder.Degenerate() && !_warnedDegenerate) {
        _warnedDegenerate = true;
        Log::Warning("Collider '" + ObjectName() + "' has a shape without area; it collides with nothing", this);
    }
    for (auto& shape : builder.Shapes()) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so the builder's own may go when this method ends.
        def.shape = shape.get();
        // Triggers add no mass: a sensing zone on a body must not move its centre.
        def.density = _isTrigger ? 0.0f : 1.0f;
        def.friction = _friction;
        def.restitution = _bounciness;
        def.isSensor = _isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        _fixtures.push_back(_body->CreateFixture(&def));
    }
}

void Collider::DestroyFixtures() {
    if (_body)
        for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
    _fixtures.clear();
}

void Collider::Rebuild() {
    // Without a body there is nothing to redo; the next Attach builds from the settings as they
    // are then.
    if (!_body) return;
    DestroyFixtures();
    MakeFixtures();
    if (_attached) _attached->ApplyMass();
    Physics().FlushImmediate();
}

void Collider::Sync() {
    if (_needsAttach) {
        Attach();
        return;
    }
    if (!_body) return;
    // Moved into or out of a body's hierarchy.
    if (Owner().Parent() != _builtParent) {
        if (Rigidbody::Above(Owner()) != _attached) {
            Detach();
            Attach();
            return;
        }
        // Same body under a new parent: the fixtures stay, and a changed placement is left to the
        // matrix check below.
        _builtParent = Owner().Parent();
    }
    if (Owner().Layer() != _builtLayer) {
        _builtLayer = Owner().Layer();
        for (b2Fixture* f : _fixtures) f->Refilter();
        _body->SetAwake(true);
        // Wakes the neighbours too, so that a sleeping body resting on this one is simulated again
        // under the new filter.
        for (b2ContactEdge* e = _body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    // Most colliders have not changed: check the cheap cached values before any matrix.
    const Transform& t = GetTransform();
    glm::vec3 scale = t.LossyScale();
    if (_staticBody) {
        glm::vec3 p = t.Position();
        glm::quat q = t.Rotation();
        bool moved = p != _syncedPosition || q != _syncedRotation;
        if (moved) {
            _staticBody->SetTransform({p.x, p.y}, PlaneAngle(q));
            // Bodies resting on moved scenery must notice it.
            for (b2ContactEdge* e = _staticBody->GetContactList(); e; e = e->next) e->other->SetAwake(true);
            _syncedPosition = p;
            _syncedRotation = q;
        }
        // A moved static collider still goes on to the matrix check, because a turn out of the
        // plane can change its shape. A plain shift cancels out in LocalToBody and keeps the
        // fixtures.
        if (!moved && scale == _builtScale) return;
    } else if (&_attached->Owner() == &Owner()) {
        // On its body's own object only the scale and the turn out of the plane matter.
        if (scale == _builtScale && _attached->_baseRotation == _builtBase) return;
    }
    // Colliders on objects below their body's come here on every call, as they can move against
    // the body with no change of scale. _builtLocalToBody stays that of the last build, so small
    // drifts add up until they pass the tolerance.
    if (Moved(LocalToBody(), _builtLocalToBody)) {
        DestroyFixtures();
        MakeFixtures();
        if (_attached) _attached->ApplyMass();
    }
    // Refreshed even without a rebuild, so that the quick checks above can return early next time.
    _builtScale = scale;
    if (_attached) _builtBase = _attached->_baseRotation;
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    Physics().collidersChanged = true;
    if (!_body) return;
    Physics().ForgetTriggerPairs(this);
    // Rebuilds instead of flipping the sensor flag, because the density, and with it the body's
    // mass, depends on the trigger setting too.
    Rebuild();
}

void Collider::SetFriction(float friction) {
    // NaN and infinity leave the old value in place, while a negative one becomes 0.
    if (!std::isfinite(friction)) return;
    _friction = std::max(0.0f, friction);
    for (b2Fixture* f : _fixtures) f->SetFriction(_friction);
    // Touching contacts keep the mix they began with; give them the new one.
    if (_body)
        for (b2ContactEdge* e = _body->GetContactList(); e; e = e->next) {
            Collider* a = PhysicsState::ColliderOf(e->contact->GetFixtureA());
            Collider* b = PhysicsState::ColliderOf(e->contact->GetFixtureB());
            // The list covers the whole body, so contacts of its other colliders are skipped.
            // Frictions of 0.6 and 0.2 give the contact 0.4.
            if ((a == this || b == this) && a && b) e->contact->SetFriction((a->_friction + b->_friction) * 0.5f);
        }
}

void Collider::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) return;
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    // Sets the value for contacts yet to begin; the loop below remixes the existing ones, as in
    // SetFriction.
    for (b2Fixture* f : _fixtures) f->SetRestitution(_bounciness);
    if (_body)
        for (b2ContactEdge* e = _body->GetContactList(); e; e = e->next) {
            Collider* a = PhysicsState::ColliderOf(e->contact->GetFixtureA());
            Collider* b = PhysicsState::ColliderOf(e->contact->GetFixtureB());
            if ((a == this || b == this) && a && b)
                e->contact->SetRestitution((a->_bounciness + b->_bounciness) * 0.5f);
        }
}

void Collider::SetOffset(glm::vec2 offset) {
    if (!IsFinite(offset)) return;
    _offset = offset;
    Rebuild();
}

Bounds2D Collider::Bounds() const {
    bool any = false;
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(0.0f, 0.0f);
    for (const b2Fixture* f : _fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB part;
            shape->ComputeAABB(&part, f->GetBody()->GetTransform(), child);
            // The first part replaces the zero box instead of joining it, or the result would
            // always reach to the world origin: a shape from (4, 4) to (5, 5) would report (0, 0)
            // to (5, 5).
            if (any) box.Combine(part);
            else box = part;
            any = true;
        }
    }
    if (!any) {
        glm::vec3 p = GetTransform().Position();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    return {ToGlm(box.lowerBound), ToGlm(box.upperBound)};
}

glm::vec2 Collider::ClosestPoint(glm::vec2 point) const {
    float best = std::numeric_limits<float>::infinity();
    // Without fixtures the point itself comes back, just as for a point inside; DistanceTo tells
    // the two apart, with infinity against 0.
    glm::vec2 out = point;
    for (const b2Fixture* f : _fixtures)
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            glm::vec2 closest;
            float d = ShapeDistanceTo(f, child, point, &closest);
            // On equal distances the earlier fixture wins.
            if (d < best) {
                best = d;
                out = closest;
            }
        }
    return out;
}

float Collider::DistanceTo(glm::vec2 point) const {
    float best = std::numeric_limits<float>::infinity();
    for (const b2Fixture* f : _fixtures)
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
            best = std::min(best, ShapeDistanceTo(f, child, point, nullptr));
    return best;
}

}  // namespace engine
