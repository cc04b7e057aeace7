/*
 * Runs a Box2D world in fixed steps and turns its contacts, trigger overlaps and joint breaks into
 * calls on PhysicsListener components. A step pulls placements from the transforms, splits the
 * time into sub-steps, writes the results back and only then delivers what was queued. Box2D's
 * callbacks record events in shared pair records instead of calling game code, because the world
 * is locked while it steps. A pair keeps its state across steps, so a stay or an end goes out only
 * after its begin was delivered. Ends raised outside a step can go to a second list, which
 * FlushImmediate delivers.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/render_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Both counts apply to each sub-step, so solver work grows with the sub-step count: 4 sub-steps
// run 32 velocity iterations.
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Share of Box2D's per-step rotation and translation caps a sub-step may use.
constexpr float CapShare = 0.9f;
// Raycast accepts an infinite distance; this cap keeps the ray's end point finite.
constexpr float LongestRay = 1e6f;

// The smaller id goes first, so both orders of a pair reach the same table entry: ids 7 and 3 give
// {3, 7} either way.
PairKey MakeKey(const Collider* a, const Collider* b) {
    uint64_t x = a->InstanceId(), y = b->InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Deliver asks this before the first side of a begin, stay or enter and again before the second,
// because the first side's listener may disable or destroy either collider.
bool Live(const Collider* c) { return c && !c->IsDestroying() && c->IsActiveAndEnabled(); }

/// The objects whose listeners hear about `collider`: its own, and its body's when that
/// sits above it.
std::array<GameObject*, 2> ListenerObjects(const Collider& collider) {
    // The second slot stays null when the body sits on the collider's own object, or its listeners
    // would be called twice.
    std::array<GameObject*, 2> out{&collider.Owner(), nullptr};
    if (Rigidbody* body = collider.AttachedRigidbody(); body && &body->Owner() != &collider.Owner())
        out[1] = &body->Owner();
    return out;
}

bool HasListener(const Collider* collider) {
    if (!collider) return false;
    for (GameObject* o : ListenerObjects(*collider)) {
        if (!o) continue;
        for (auto& c : o->Components())
            if (!c->IsDestroying() && dynamic_cast<PhysicsListener*>(c.get())) return true;
    }
    return false;
}

// Handles are gathered before the first call because a listener may add or destroy components,
// which would upset a walk over the live list. Each handle is resolved again just before its call,
// so a listener destroyed by an earlier one is skipped.
template <class F>
void ForEachListener(GameObject* object, const char* what, F&& call) {
    if (!object) return;
    std::vector<Handle<Component>> listeners;
    for (auto& c : object->Components())
        if (!c->IsDestroying() && dynamic_cast<PhysicsListener*>(c.get())) listeners.emplace_back(c.get());
    for (auto& handle : listeners) {
        Component* c = handle.Get();
        if (!c || c->IsDestroying()) continue;
        auto* listener = dynamic_cast<PhysicsListener*>(c);
        GuardedCall(what, c, [&] { call(*listener); });
    }
}

// A collider without a body counts as standing still.
glm::vec2 BodyVelocity(const Collider* c) {
    Rigidbody* body = c ? c->AttachedRigidbody() : nullptr;
    return body ? body->Velocity() : glm::vec2(0.0f);
}

// The data is stored as the pair's first collider sees it. With flip set, self is the second, so
// velocity and normals change sign, a normal of (0, 1) becoming (0, -1), while points and
// separations hold for both sides.
void SendContact(Collider* self, Collider* other, const ContactData& data, bool flip, const char* what,
                 void (PhysicsListener::*method)(const Collision&)) {
    Collision collision;
    collision.ThisCollider = self;
    collision.OtherCollider = other;
    collision.OtherBody = other->AttachedRigidbody();
    collision.OtherObject = &other->Owner();
    float sign = flip ? -1.0f : 1.0f;
    collision.RelativeVelocity = data.relativeVelocity * sign;
    collision.Contacts.reserve(data.points.size());
    for (const ContactPoint& p : data.points) collision.Contacts.push_back({p.Point, p.Normal * sign, p.Separation});
    for (GameObject* o : ListenerObjects(*self))
        ForEachListener(o, what, [&](PhysicsListener& l) { (l.*method)(collision); });
}

void SendTrigger(Collider* self, Collider* other, const char* what, void (PhysicsListener::*method)(Collider&)) {
    for (GameObject* o : ListenerObjects(*self))
        ForEachListener(o, what, [&](PhysicsListener& l) { (l.*method)(*other); });
}

}  // namespace

// ---- Plane helpers ---------------------------------------------------------------------

float PlaneAngle(const glm::quat& rotation) {
    // The angle is that of the rotated x axis projected onto the plane, so a rotation that also
    // tilts out of the plane still yields a usable angle.
    glm::vec3 x = rotation * glm::vec3(1, 0, 0);
    // An x axis pointing straight along z has no direction in the plane; without this check,
    // rounding noise would pick the angle.
    if (std::fabs(x.x) < 1e-12f && std::fabs(x.y) < 1e-12f) return 0.0f;
    return std::atan2(x.y, x.x);
}

glm::quat RotationZ(float radians) { return glm::angleAxis(radians, glm::vec3(0, 0, 1)); }

// glm indexes columns first: m[0] and m[1] are the turned axes and m[3] the translation. A quarter
// turn gives m[0] = (0, 1) and m[1] = (-1, 0). Depth stays 0 and scale 1.
glm::mat4 PlaneFrame(glm::vec2 position, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    glm::mat4 m(1.0f);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    m[3][0] = position.x;
    m[3][1] = position.y;
    return m;
}

glm::mat4 PlaneFrame(const Transform& transform) {
    glm::vec3 p = transform.Position();
    return PlaneFrame({p.x, p.y}, PlaneAngle(transform.Rotation()));
}

// The remainder lies in [-pi, pi]; moving the lower end up leaves (-pi, pi], so half a turn has
// one value only. An input of 4.0 gives about -2.283.
float WrapRadians(float radians) {
    float r = std::remainder(radians, 2.0f * b2_pi);
    return r <= -b2_pi ? r + 2.0f * b2_pi : r;
}

// Distance from a point to one child of the fixture's shape, with the shape's radius included.
// Inside the shape it is 0 and the closest point is the point itself. For a circle of radius 1, a
// point 3 from the centre gives 2 and one 0.5 away gives 0.
float ShapeDistanceTo(const b2Fixture* fixture, int child, glm::vec2 point, glm::vec2* closest) {
    b2DistanceInput input;
    input.proxyA.Set(fixture->GetShape(), child);
    b2Vec2 vertex = ToB2(point);
    input.proxyB.Set(&vertex, 1, 0.0f);
    input.transformA = fixture->GetBody()->GetTransform();
    input.transformB.SetIdentity();
    input.useRadii = true;
    // b2Distance reads the cache as its starting simplex, so the count must be zero on a first
    // call.
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (closest) *closest = output.distance > 0 ? ToGlm(output.pointA) : point;
    return output.distance;
}

// ---- PhysicsState ----------------------------------------------------------------------

PhysicsState::PhysicsState() {
    RenewWorld();
    // All bits set: each layer collides with each other layer until IgnoreLayerCollision clears a
    // bit.
    masks.fill(~0u);
}

// The world calls back through raw pointers to this object, so they are cut before the members
// those callbacks use are destroyed.
PhysicsState::~PhysicsState() {
    world->SetContactListener(nullptr);
    world->SetDestructionListener(nullptr);
}

// Replaces the world but carries its gravity over; listeners, filter and settings belong to the
// b2World and must be set again. Pointers into the old world, ground included, die with it, so no
// other body or joint may exist at this point.
void PhysicsState::RenewWorld() {
    const b2Vec2 gravity = world ? world->GetGravity() : b2Vec2(0.0f, -9.81f);
    if (world) {
        world->SetContactListener(nullptr);
        world->SetDestructionListener(nullptr);
    }
    world = std::make_unique<b2World>(gravity);
    world->SetContactListener(this);
    world->SetContactFilter(this);
    world->SetDestructionListener(this);
    // Continuous forces act over every sub-step of a physics step; they are cleared after it.
    world->SetAutoClearForces(false);
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    b2BodyDef def;
    // A default body definition is static. This body is the one that CreateBody still expects to
    // count in an otherwise empty world.
    ground = world->CreateBody(&def);
    worldUsed = false;
}

// An emptied world is swapped for a fresh one before its next body, so leftovers such as the
// layout of the broad-phase tree do not carry over. The swap must not happen inside a step, which
// is still using the world.
b2Body* PhysicsState::CreateBody(const b2BodyDef& def) {
    // Only the ground is left: nothing can point into the old world any more.
    if (worldUsed && !inStep && world->GetBodyCount() == 1 && world->GetJointCount() == 0) RenewWorld();
    // Set only once a body is asked for, so a world that is still fresh is not replaced again.
    worldUsed = true;
    return world->CreateBody(&def);
}

// The fixture's user data carries the collider's address. A fixture without one yields null, which
// the callers test for.
Collider* PhysicsState::ColliderOf(const b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

// Box2D may list the two fixtures in either order, so everything is turned to the view of
// pair.first. The velocity is first minus second: a first collider falling at (0, -5) onto a
// resting one gives (0, -5).
ContactData PhysicsState::MakeData(b2Contact* contact, const ContactPair& pair) const {
    ContactData data;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    bool firstIsA = ColliderOf(fa) == pair.first.Get();
    glm::vec2 va = ToGlm(fa->GetBody()->GetLinearVelocity());
    glm::vec2 vb = ToGlm(fb->GetBody()->GetLinearVelocity());
    data.relativeVelocity = firstIsA ? va - vb : vb - va;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // The world manifold holds no count of its own; only its first pointCount entries are filled.
    int count = contact->GetManifold()->pointCount;
    // Box2D's normal points from A to B; ours from second towards first.
    glm::vec2 normal = ToGlm(manifold.normal) * (firstIsA ? -1.0f : 1.0f);
    for (int i = 0; i < count; ++i) data.points.push_back({ToGlm(manifold.points[i]), normal, manifold.separations[i]});
    return data;
}

void PhysicsState::BeginContact(b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // Replaces Box2D's own mixing with the plain average, so 0.2 and 0.6 give 0.4. The contact
    // keeps the values until they are set again.
    contact->SetFriction((a->_friction + b->_friction) * 0.5f);
    contact->SetRestitution((a->_bounciness + b->_bounciness) * 0.5f);

    // One record serves a pair of colliders however many fixtures they have, while Box2D reports a
    // contact for each pair of shapes.
    auto& slot = contactPairs[MakeKey(a, b)];
    if (!slot) {
        slot = std::make_shared<ContactPair>();
        bool aFirst = a->InstanceId() < b->InstanceId();
        slot->first = aFirst ? a : b;
        slot->second = aFirst ? b : a;
    }
    // Only the step from 0 to 1 begins the pair. If three fixtures land on the same collider, the
    // count goes 1, 2, 3 and one begin is queued.
    if (++slot->touching != 1) return;
    slot->beganStep = stepCount;
    // Decided once per touch and stored, so that QueueStays can skip pairs nobody listens to and
    // EndContact lowers listenedPairs by exactly what was added here.
    slot->wantsEvents = HasListener(a) || HasListener(b);
    if (slot->wantsEvents) ++listenedPairs;
    PendingEvent event;
    event.kind = PendingEvent::Kind::ContactBegin;
    event.contact = slot;
    // Recorded now, before the solver answers this contact, so the velocity is that of the
    // approach; by delivery the bodies may already have bounced.
    if (slot->wantsEvents) event.data = MakeData(contact, *slot);
    // Queued even when nobody listens, though without data, because delivery is what marks the
    // pair as reported.
    queue.push_back(std::move(event));
}

void PhysicsState::EndContact(b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = contactPairs.find(MakeKey(a, b));
    if (it == contactPairs.end()) return;
    if (--it->second->touching > 0) return;
    // The record leaves the table at once, so touching again in the same step starts a new pair
    // with its own begin. Queued events keep the old record alive through their shared pointers.
    std::shared_ptr<ContactPair> pair = std::move(it->second);
    contactPairs.erase(it);
    if (pair->wantsEvents) --listenedPairs;
    PendingEvent event;
    event.kind = PendingEvent::Kind::ContactEnd;
    event.contact = pair;
    // Inside a step the end lines up behind the begin that may still be waiting, so listeners hear
    // both in order. Outside, closing the pair drops any begin or stay not yet delivered, and the
    // end goes out only if the begin was heard.
    if (inStep || queueEnds) {
        queue.push_back(std::move(event));
    } else {
        pair->closed = true;
        if (pair->reported) immediate.push_back(std::move(event));
    }
}

// Box2D asks when it is about to create a contact and again after Refilter, so a changed mask
// reaches existing contacts only through RefilterAll.
bool PhysicsState::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers find their overlaps themselves (FindTriggerOverlaps).
    if (a->IsSensor() || b->IsSensor()) return false;
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    // Without a collider there is no layer to compare, so such fixtures collide.
    if (!ca || !cb) return true;
    return LayersCollide(ca->Owner().Layer(), cb->Owner().Layer());
}

// Box2D calls this when a joint dies along with one of its bodies. The owner must drop its pointer
// here, as nothing else would tell it.
void PhysicsState::SayGoodbye(b2Joint* joint) {
    if (auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) owner->ForgetNative(joint);
}

// Called when a body is destroyed with its fixtures still on it; without this the collider would
// keep dangling pointers.
void PhysicsState::SayGoodbye(b2Fixture* fixture) {
    if (Collider* c = ColliderOf(fixture)) std::erase(c->_fixtures, fixture);
}

// Box2D keeps its verdict on a pair until asked again. Refilter marks existing contacts for
// another check and touches the proxies, so pairs refused before are looked up anew in the next
// world step.
void PhysicsState::RefilterAll() {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        // Sleeping bodies would not notice pairs that may touch now.
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

void PhysicsState::AddBody(Rigidbody* body) {
    bodies.push_back(body);
    bodiesChanged = true;
}
// The moving and locked lists hold the same raw pointers as bodies and are walked during the
// sub-steps, so the body has to leave all three.
void PhysicsState::RemoveBody(Rigidbody* body) {
    std::erase(bodies, body);
    std::erase(moving, body);
    std::erase(locked, body);
    bodiesChanged = true;
}
void PhysicsState::AddCollider(Collider* collider) {
    colliders.push_back(collider);
    collidersChanged = true;
}
void PhysicsState::RemoveCollider(Collider* collider) {
    std::erase(colliders, collider);
    // triggerColliders may still hold the removed pointer until FindTriggerOverlaps sees this flag
    // and rebuilds it, so that list must not be read before the check.
    collidersChanged = true;
}
void PhysicsState::AddJoint(Joint* joint) { joints.push_back(joint); }
void PhysicsState::RemoveJoint(Joint* joint) { std::erase(joints, joint); }

// Works through handles, so a joint that goes away while others are joining is skipped. A broken
// joint is not tried again.
void PhysicsState::JoinWaitingJoints() {
    std::vector<Handle<Joint>> waiting;
    for (Joint* j : joints)
        if (!j->_joint && !j->_broken) waiting.emplace_back(j);
    for (auto& j : waiting)
        if (j) j->TryJoin();
}

// Drops every trigger pair the collider is in. Closing a pair cancels an enter or stay still
// waiting for delivery, and an exit follows only if the enter was delivered.
void PhysicsState::ForgetTriggerPairs(Collider* collider) {
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        auto& pair = it->second;
        if (pair->first.Get() != collider && pair->second.Get() != collider) {
            ++it;
            continue;
        }
        pair->closed = true;
        if (pair->reported) {
            PendingEvent event;
            event.kind = PendingEvent::Kind::TriggerExit;
            event.trigger = pair;
            (inStep ? queue : immediate).push_back(std::move(event));
        }
        it = triggerPairs.erase(it);
    }
}

// Does nothing inside a step; Step calls it again once the step is over.
void PhysicsState::FlushImmediate() {
    if (inStep) return;
    while (!immediate.empty()) {
        // The list is moved out first, because handlers may end more pairs and append to
        // immediate; the outer loop runs until nothing new arrives.
        auto list = std::move(immediate);
        immediate.clear();
        for (auto& event : list) Deliver(event);
    }
}

void PhysicsState::Step() {
    if (inStep) return;  // a callback asking for a step inside the step
    inStep = true;
    // Pairs are stamped with this number, so whether one is new or was seen this step needs no
    // flags cleared in between.
    ++stepCount;
    const float dt = static_cast<float>(Time::FixedDeltaTime);

    PreStep();
    // Has to follow PreStep, since joints made there add their target spin to the count.
    int subSteps = SubStepCount(dt);
    lastSubSteps = subSteps;
    const float h = dt / static_cast<float>(subSteps);

    std::vector<Joint*> joined;
    for (Joint* j : joints) {
        // Impulses add up over all sub-steps; PostStep divides the sums by the full step time.
        j->_impulseSum = glm::vec2(0.0f);
        j->_angularImpulseSum = 0.0f;
        if (j->_joint) joined.push_back(j);
    }
    // Sleeping bodies do not move: only the bodies awake at the start need the locks and
    // the spin cap between sub-steps. One pass over all after the last catches bodies
    // woken on the way.
    for (int i = 0; i < subSteps; ++i) {
        for (Joint* j : joined)
            if (j->_joint) j->BeforeSubStep();
        for (Rigidbody* b : locked) b->BeforeSubStep();
        world->Step(h, VelocityIterations, PositionIterations);
        if (i + 1 < subSteps) {
            for (Rigidbody* b : moving) b->AfterSubStep();
        } else {
            for (Rigidbody* b : bodies) b->AfterSubStep();
        }
        for (Joint* j : joined)
            if (j->_joint) j->AddSubStepImpulse(j->_impulseSum, j->_angularImpulseSum);
    }
    world->ClearForces();

    // Transforms are written before events are delivered, so handlers find objects where the step
    // left them. Trigger overlaps are tested at those same final placements.
    PostStep(dt);
    FindTriggerOverlaps();
    QueueStays();
    // inStep is still set here: a Step call from a handler returns at once, and ends caused by
    // handlers join this queue.
    DeliverQueue();
    inStep = false;
    // Must come after inStep is cleared, or it would return without delivering.
    FlushImmediate();
}

void PhysicsState::PreStep() {
    // A joint destroyed by code stops holding at once, not at the end of the frame.
    for (Joint* j : joints)
        if (j->_joint && j->IsDestroying()) j->DestroyNative();
    for (Rigidbody* b : bodies) b->SyncFromTransform();
    // Sync calls no game code, so the list cannot change under it.
    for (Collider* c : colliders) c->Sync();
    bool waiting = false;
    for (Joint* j : joints) waiting |= !j->_joint && !j->_broken;
    if (waiting) JoinWaitingJoints();
    for (Rigidbody* b : bodies) b->PrepareKinematicMove(static_cast<float>(Time::FixedDeltaTime));
}

// Picks enough sub-steps that no body reaches Box2D's caps on motion per step, beyond which it
// would slow the body down. It also fills moving and locked for the sub-step loop. With a step of
// 0.02 and the default cap of 2 units, a speed of 300 covers 6 units; 6 / 1.8 = 3.33 gives 4
// sub-steps.
int PhysicsState::SubStepCount(float dt) {
    float rate = 0.0f, speed = 0.0f;
    moving.clear();
    locked.clear();
    for (Rigidbody* b : bodies) {
        const b2Body* body = b->_body;
        if (!body || !body->IsAwake() || !body->IsEnabled()) continue;
        rate = std::max(rate, std::fabs(body->GetAngularVelocity()));
        speed = std::max(speed, body->GetLinearVelocity().Length());
        // Kinematic bodies raise the sub-step count but stay out of both lists.
        if (body->GetType() != b2_dynamicBody) continue;
        moving.push_back(b);
        if (b->_constraints & (Rigidbody::FreezePositionX | Rigidbody::FreezePositionY)) locked.push_back(b);
    }
    for (const Joint* j : joints)
        if (j->_joint) rate = std::max(rate, j->TargetSpin());
    float need = std::max(rate * dt / (CapShare * b2_maxRotation), speed * dt / (CapShare * b2_maxTranslation));
    int count = minSubSteps;
    // An infinite speed cannot be cast to int, so it takes the highest count.
    if (std::isfinite(need)) count = std::max(count, static_cast<int>(std::ceil(need)));
    else count = PhysicsWorld::MaxSubSteps;
    return std::clamp(count, 1, PhysicsWorld::MaxSubSteps);
}

void PhysicsState::PostStep(float dt) {
    for (Rigidbody* b : bodies) b->FinishKinematicMove();

    // Breaking a joint may change the joint list, so the loop runs over handles to a copy.
    std::vector<Handle<Joint>> all(joints.begin(), joints.end());
    for (auto& handle : all) {
        Joint* j = handle.Get();
        if (!j) continue;
        if (!j->_joint) {
            // Joints not currently in the world read zero rather than their last force.
            j->_reactionForce = glm::vec2(0.0f);
            j->_reactionTorque = 0.0f;
            continue;
        }
        // Impulse over time is the mean force of the step: a sum of 0.4 over 0.02 seconds gives
        // 20.
        j->_reactionForce = j->_impulseSum / dt;
        j->_reactionTorque = j->_angularImpulseSum / dt;
        float force = glm::length(j->_reactionForce);
        float torque = std::fabs(j->_reactionTorque);
        // Strictly greater, so a joint with an infinite limit does not break.
        if (force > j->BreakForce() || torque > j->BreakTorque()) {
            j->DestroyNative();
            // Keeps JoinWaitingJoints from making the joint again while the component awaits its
            // destruction.
            j->_broken = true;
            World::Destroy(j);
            PendingEvent event;
            event.kind = PendingEvent::Kind::JointBreak;
            event.joint = j;
            event.force = force;
            queue.push_back(std::move(event));
        }
    }

    for (Rigidbody* b : bodies) b->CheckBounds(boundsMin, boundsMax);

    // Parents first, so a child's world placement is not moved again by its parent's.
    // The order changes only with the hierarchy or the list of bodies.
    if (bodiesChanged || depthVersion != GameObject::HierarchyVersion()) {
        for (Rigidbody* b : bodies) b->_depth = b->HierarchyDepth();
        auto byDepth = [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; };
        // The sort is stable, so bodies of equal depth keep their order from one step to the next.
        if (!std::is_sorted(bodies.begin(), bodies.end(), byDepth))
            std::stable_sort(bodies.begin(), bodies.end(), byDepth);
        depthVersion = GameObject::HierarchyVersion();
        bodiesChanged = false;
    }
    for (Rigidbody* b : bodies) b->WriteToTransform();
}

// Sensors get no Box2D contacts, because ShouldCollide refuses them, so this queries the broad
// phase for each trigger. Pairs found are stamped with the step number; a known pair left without
// the stamp has parted. Only overlaps present at the end of the step count.
void PhysicsState::FindTriggerOverlaps() {
    const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
    if (collidersChanged) {
        triggerColliders.clear();
        for (Collider* c : colliders)
            if (c->_isTrigger) triggerColliders.push_back(c);
        collidersChanged = false;
    }
    // Remaining pairs still need their exits even when the last trigger is gone.
    if (triggerColliders.empty() && triggerPairs.empty()) return;
    std::vector<Collider*> triggers;
    // A disabled body has no broad-phase proxies, so its boxes cannot be asked for. Skipped
    // triggers leave their pairs unstamped, and those exit below.
    for (Collider* c : triggerColliders)
        if (!c->_fixtures.empty() && c->_body && c->_body->IsEnabled()) triggers.push_back(c);

    for (Collider* t : triggers) {
        int layerT = t->Owner().Layer();
        for (b2Fixture* f : t->_fixtures) {
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // Returning true tells Box2D to go on, so every rejection does so and the
                // remaining candidates are still visited.
                struct Query {
                    PhysicsState* state;
                    const b2BroadPhase* broadPhase;
                    Collider* trigger;
                    b2Fixture* fixture;
                    int child;
                    int layer;
                    bool QueryCallback(int32 proxyId) {
                        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
                        b2Fixture* g = proxy->fixture;
                        Collider* c = ColliderOf(g);
                        if (!c || c == trigger || g->GetBody() == fixture->GetBody()) return true;
                        // Static scenery never reports to static scenery.
                        if (!trigger->_attached && !c->_attached) return true;
                        if (!state->LayersCollide(layer, c->Owner().Layer())) return true;
                        PairKey key = MakeKey(trigger, c);
                        auto it = state->triggerPairs.find(key);
                        // Two triggers find each other, and several fixtures can meet the same
                        // collider; the stamp ends the work after the first hit in a step.
                        if (it != state->triggerPairs.end() && it->second->seenStep == state->stepCount) return true;
                        // The broad phase compares boxes only, so the shapes themselves must be
                        // tested.
                        if (!b2TestOverlap(fixture->GetShape(), child, g->GetShape(), proxy->childIndex,
                                           fixture->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
                            return true;
                        if (it == state->triggerPairs.end()) {
                            auto pair = std::make_shared<TriggerPair>();
                            bool triggerFirst = trigger->InstanceId() < c->InstanceId();
                            pair->first = triggerFirst ? trigger : c;
                            pair->second = triggerFirst ? c : trigger;
                            pair->bornStep = state->stepCount;
                            it = state->triggerPairs.emplace(key, pair).first;
                            PendingEvent event;
                            event.kind = PendingEvent::Kind::TriggerEnter;
                            event.trigger = pair;
                            state->queue.push_back(std::move(event));
                        }
                        it->second->seenStep = state->stepCount;
                        return true;
                    }
                } query{this, &broadPhase, t, f, child, layerT};
                broadPhase.Query(&query, f->GetAABB(child));
            }
        }
    }

    // Stays and exits go out in the order of the colliders' ids, not the table's hash
    // order, which shifts with the ids' values: a run then plays the same however many
    // objects were made before it.
    std::vector<PairKey> keys;
    keys.reserve(triggerPairs.size());
    for (const auto& entry : triggerPairs) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end(), [](const PairKey& a, const PairKey& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    // Walking a copy of the keys also allows entries to be erased on the way.
    for (const PairKey& key : keys) {
        auto it = triggerPairs.find(key);
        auto& pair = it->second;
        PendingEvent event;
        event.trigger = pair;
        if (pair->seenStep != stepCount) {
            event.kind = PendingEvent::Kind::TriggerExit;
            queue.push_back(std::move(event));
            triggerPairs.erase(it);
            continue;
        }
        // A pair born this step already has its enter queued. Overlapping in steps 5 and 6 and
        // apart in 7 gives enter, stay, exit.
        if (pair->bornStep != stepCount) {
            event.kind = PendingEvent::Kind::TriggerStay;
            queue.push_back(std::move(event));
        }
    }
}

void PhysicsState::QueueStays() {
    if (listenedPairs <= 0) return;
    // Maps a pair to its event's place in the queue, so several Box2D contacts of one pair become
    // one stay: two fixtures with two points each give one event with four. Places are stored
    // instead of pointers because the queue may reallocate as it grows.
    std::unordered_map<const ContactPair*, size_t> index;
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider* a = ColliderOf(c->GetFixtureA());
        Collider* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) continue;
        auto it = contactPairs.find(MakeKey(a, b));
        if (it == contactPairs.end()) continue;
        auto& pair = it->second;
        // A pair that began this step has its begin queued and gets its first stay in the next
        // step.
        if (!pair->wantsEvents || pair->beganStep == stepCount) continue;
        auto [at, inserted] = index.emplace(pair.get(), queue.size());
        ContactData data = MakeData(c, *pair);
        if (inserted) {
            PendingEvent event;
            event.kind = PendingEvent::Kind::ContactStay;
            event.contact = pair;
            event.data = std::move(data);
            queue.push_back(std::move(event));
        } else {
            auto& points = queue[at->second].data.points;
            points.insert(points.end(), data.points.begin(), data.points.end());
        }
    }
}

void PhysicsState::DeliverQueue() {
    // Handlers may queue more (a body changing type ends its contacts); those go too.
    for (size_t i = 0; i < queue.size(); ++i) {
        // Moved out first, because a handler may append to the queue and reallocate it under a
        // reference.
        PendingEvent event = std::move(queue[i]);
        Deliver(event);
    }
    queue.clear();
}

// The pair's reported flag is the gate: begin or enter sets it, a stay needs it, and an end or
// exit needs it and clears it. A begin refused because a collider was no longer live therefore
// silences the rest of that pair's events.
void PhysicsState::Deliver(PendingEvent& event) {
    using Kind = PendingEvent::Kind;
    switch (event.kind) {
        case Kind::ContactBegin:
        case Kind::ContactStay: {
            ContactPair& pair = *event.contact;
            if (pair.closed) return;
            if (event.kind == Kind::ContactStay && !pair.reported) return;
            Collider* a = pair.first.Get();
            Collider* b = pair.second.Get();
            if (!Live(a) || !Live(b)) return;
            bool begin = event.kind == Kind::ContactBegin;
            pair.reported = true;
            if (!pair.wantsEvents) return;
            auto method = begin ? &PhysicsListener::OnContactBegin : &PhysicsListener::OnContactStay;
            const char* what = begin ? "OnContactBegin" : "OnContactStay";
            SendContact(a, b, event.data, false, what, method);
            if (Live(a) && Live(b)) SendContact(b, a, event.data, true, what, method);
            return;
        }
        case Kind::ContactEnd: {
            ContactPair& pair = *event.contact;
            if (!pair.reported) return;
            pair.reported = false;
            Collider* a = pair.first.Get();
            Collider* b = pair.second.Get();
            // Asks only that both colliders still exist, not that they are live, so one being
            // disabled or destroyed still sends the end that matches its begin.
            if (!a || !b || !pair.wantsEvents) return;
            // No contact is left to read at the end, so the points stay empty and the velocity is
            // that at delivery.
            event.data.relativeVelocity = BodyVelocity(a) - BodyVelocity(b);
            SendContact(a, b, event.data, false, "OnContactEnd", &PhysicsListener::OnContactEnd);
            SendContact(b, a, event.data, true, "OnContactEnd", &PhysicsListener::OnContactEnd);
            return;
        }
        case Kind::TriggerEnter:
        case Kind::TriggerStay: {
            TriggerPair& pair = *event.trigger;
            if (pair.closed) return;
            if (event.kind == Kind::TriggerStay && !pair.reported) return;
            Collider* a = pair.first.Get();
            Collider* b = pair.second.Get();
            if (!Live(a) || !Live(b)) return;
            bool enter = event.kind == Kind::TriggerEnter;
            // Set before the calls, so that ForgetTriggerPairs, if a handler sets it off, sees the
            // pair as entered and queues its exit.
            pair.reported = true;
            auto method = enter ? &PhysicsListener::OnTriggerEnter : &PhysicsListener::OnTriggerStay;
            const char* what = enter ? "OnTriggerEnter" : "OnTriggerStay";
            SendTrigger(a, b, what, method);
            if (Live(a) && Live(b)) SendTrigger(b, a, what, method);
            return;
        }
        case Kind::TriggerExit: {
            TriggerPair& pair = *event.trigger;
            if (!pair.reported) return;
            pair.reported = false;
            Collider* a = pair.first.Get();
            Collider* b = pair.second.Get();
            if (!a || !b) return;
            SendTrigger(a, b, "OnTriggerExit", &PhysicsListener::OnTriggerExit);
            SendTrigger(b, a, "OnTriggerExit", &PhysicsListener::OnTriggerExit);
            return;
        }
        case Kind::JointBreak: {
            Joint* joint = event.joint.Get();
            // The joint may be gone by delivery; then nobody is told. Otherwise only listeners on
            // the joint's own object hear of it.
            if (!joint) return;
            float force = event.force;
            ForEachListener(&joint->Owner(), "OnJointBreak",
                            [&](PhysicsListener& l) { l.OnJointBreak(*joint, force); });
            return;
        }
    }
}

PhysicsState& Physics() { return *PhysicsWorld::Get()._state; }

// ---- PhysicsWorld ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _state(std::make_unique<PhysicsState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Built on first use. InstallHook runs inside the static's initialiser, so it must not call Get
// itself; its lambdas reach the world only when they run later.
PhysicsWorld& PhysicsWorld::Get() {
    // Never freed: components may outlive static destruction at exit.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        w->InstallHook();
        return w;
    }();
    return *world;
}

void PhysicsWorld::InstallHook() {
    Loop::AddSystemHook("physics", LoopPhase::PhysicsStep, HookOrder::Physics, [] { Physics().Step(); });
    RenderSystem::SetPoseProvider([](const GameObject& object, glm::mat4& pose) {
        int depth = 0;
        // The nearest body decides, starting with the object itself and going up at most 15
        // parents.
        for (const GameObject* o = &object; o && depth < 16; o = o->Parent(), ++depth) {
            auto* body = o->GetComponent<Rigidbody>();
            if (!body) continue;
            // A body that is not in the world or does not interpolate ends the search, so a body
            // further up is not used in its place.
            if (!body->Native() || !body->Interpolate()) return false;
            pose = body->InterpolatedMatrix(object);
            return true;
        }
        return false;
    });
}

// Restores the settings but keeps bodies and contact pairs, whose touch counts must match the
// contacts the world still holds. Trigger pairs go without an exit, so an overlap still present
// enters afresh in the next step.
void PhysicsWorld::Reset() {
    PhysicsState& s = *_state;
    s.world->SetGravity(b2Vec2(0.0f, -9.81f));
    s.masks.fill(~0u);
    s.RefilterAll();
    s.boundsMin = glm::vec2(-1e5f);
    s.boundsMax = glm::vec2(1e5f);
    s.minSubSteps = 2;
    s.queue.clear();
    s.immediate.clear();
    s.triggerPairs.clear();
}

glm::vec2 PhysicsWorld::Gravity() const { return ToGlm(_state->world->GetGravity()); }

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("Physics: gravity must be finite; keeping the old value");
        return;
    }
    _state->world->SetGravity(ToB2(gravity));
    // Sleeping bodies are not integrated, so without waking they would ignore the new gravity.
    for (b2Body* b = _state->world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Physics: layers are 0..31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Both directions are written so the answer does not depend on the order of the layers:
    // ignoring 3 and 5 clears bit 5 of masks[3] and bit 3 of masks[5].
    auto set = [&](int x, int y) {
        if (ignore) _state->masks[x] &= ~(1u << y);
        else _state->masks[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    _state->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored, without a warning.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !_state->LayersCollide(a, b);
}

// Wraps instead of refusing: layer 33 reads the mask of layer 1.
uint32_t PhysicsWorld::CollisionMask(int layer) const { return _state->masks[layer & 31]; }

void PhysicsWorld::SetBounds(glm::vec2 min, glm::vec2 max) {
    if (!IsFinite(min) || !IsFinite(max) || min.x >= max.x || min.y >= max.y) {
        Log::Warning("Physics: world bounds need min < max");
        return;
    }
    _state->boundsMin = min;
    _state->boundsMax = max;
}

int PhysicsWorld::MinSubSteps() const { return _state->minSubSteps; }
// Only a floor: SubStepCount goes higher when speeds demand it. A count of 0 becomes 1.
void PhysicsWorld::SetMinSubSteps(int count) { _state->minSubSteps = std::clamp(count, 1, MaxSubSteps); }
int PhysicsWorld::LastSubSteps() const { return _state->lastSubSteps; }

void PhysicsWorld::Step() { _state->Step(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!IsFinite(origin) || !(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
    float distance = std::min(maxDistance, LongestRay);
    // The direction is normalised, so its length does not affect how far the ray reaches.
    glm::vec2 end = origin + direction / length * distance;

    struct Callback : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        b2Vec2 origin, end, direction;
        float length;
        std::optional<RaycastHit> hit;
        float fraction = 1.0f;
        // The return value steers Box2D: -1 ignores the fixture, and a fraction cuts the ray there
        // for the fixtures still to come.
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float f) override {
            Collider* c = PhysicsState::ColliderOf(fixture);
            if (!c || (fixture->IsSensor() && !triggers)) return -1.0f;
            if (!(mask & (1u << (c->Owner().Layer() & 31)))) return -1.0f;
            if (fixture->GetType() == b2Shape::e_polygon) {
                // Box2D casts against a polygon's core; its surface lies a skin further out.
                float facing = std::fabs(b2Dot(direction, normal));
                // Head-on, the surface lies one skin nearer; at a slant the ray crosses more of
                // it, hence the division by facing, limited to ten skins for grazing rays. With a
                // skin of 0.01 and a ray of length 10, a head-on hit moves forward by 0.001 of the
                // ray.
                f = std::max(0.0f, f - b2_polygonRadius / (std::max(facing, 0.1f) * length));
            }
            if (f > fraction) return fraction;
            fraction = f;
            hit = RaycastHit{c, c->AttachedRigidbody(), ToGlm(origin + f * (end - origin)), ToGlm(normal), 0.0f};
            // Cuts the ray one skin beyond the hit, since a polygon's core may lie behind it and
            // its surface in front. After a circle at 5.000, a polygon with its core at 5.005 is
            // still reported and wins with its surface at 4.995.
            return std::min(1.0f, f + b2_polygonRadius / length);
        }
    } callback;
    callback.mask = layerMask;
    callback.triggers = hitTriggers;
    callback.origin = ToB2(origin);
    callback.end = ToB2(end);
    callback.direction = ToB2(direction / length);
    callback.length = distance;
    _state->world->RayCast(&callback, ToB2(origin), ToB2(end));
    // Filled in last, once the nearest fraction is known.
    if (callback.hit) callback.hit->Distance = callback.fraction * distance;
    return callback.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask,
                                                   bool includeTriggers) const {
    // A radius of 0 is allowed and finds the colliders that contain the point.
    if (!IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) return {};
    const b2BroadPhase& broadPhase = _state->world->GetContactManager().m_broadPhase;
    struct Query {
        const b2BroadPhase* broadPhase;
        glm::vec2 center;
        float radius;
        uint32_t mask;
        bool triggers;
        std::unordered_map<Collider*, float> found;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            Collider* c = PhysicsState::ColliderOf(f);
            if (!c || (f->IsSensor() && !triggers)) return true;
            if (!(mask & (1u << (c->Owner().Layer() & 31)))) return true;
            float d = ShapeDistanceTo(f, proxy->childIndex, center, nullptr);
            if (d > radius) return true;
            // A collider with several shapes is listed once, at its smallest distance.
            auto [it, inserted] = found.emplace(c, d);
            if (!inserted) it->second = std::min(it->second, d);
            return true;
        }
    } query{&broadPhase, center, radius, layerMask, includeTriggers, {}};
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(radius));
    box.upperBound = ToB2(center + glm::vec2(radius));
    broadPhase.Query(&query, box);

    std::vector<std::pair<float, Collider*>> sorted;
    sorted.reserve(query.found.size());
    for (auto& [c, d] : query.found) sorted.emplace_back(d, c);
    // The table is keyed by address, so its order can differ between runs. Sorting by distance,
    // then id, puts the nearest first and makes ties repeatable.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->InstanceId() < b.second->InstanceId();
    });
    std::vector<Collider*> out;
    out.reserve(sorted.size());
    for (auto& [d, c] : sorted) out.push_back(c);
    return out;
}

// Counts registered Rigidbodies, so the ground body is not included.
int PhysicsWorld::BodyCount() const { return static_cast<int>(_state->bodies.size()); }
// Includes contacts whose boxes overlap while the shapes do not touch.
int PhysicsWorld::ContactCount() const { return _state->world->GetContactCount(); }
// The reference holds only until CreateBody replaces an emptied world, so fetch it anew instead of
// keeping it.
b2World& PhysicsWorld::Native() { return *_state->world; }

}  // namespace engine
