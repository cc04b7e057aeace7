#pragma once
// Inside the physics world: the Box2D world, the live components, the pair records of
// touching and overlapping colliders and the queue of callbacks. For engine/physics only.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
inline bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The angle (radians) of a rotation's x axis about z: what the plane keeps of it.
float PlaneAngle(const glm::quat& rotation);
/// A rotation about z by `radians`.
glm::quat RotationZ(float radians);
/// The rigid frame at (x, y) turned by `radians` about z.
glm::mat4 PlaneFrame(glm::vec2 position, float radians);
/// The frame a transform gives its body: position x, y and PlaneAngle.
glm::mat4 PlaneFrame(const Transform& transform);
/// An angle brought into (-pi, pi].
float WrapRadians(float radians);
/// Distance from `point` to one child shape of a fixture (0 inside); `closest` gets the
/// shape's nearest point (the point itself inside).
float ShapeDistanceTo(const b2Fixture* fixture, int child, glm::vec2 point, glm::vec2* closest);

/// Two colliders by their ids, smaller first.
struct PairKey {
    uint64_t first = 0, second = 0;
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
};

/// Two colliders that touch (Box2D contacts of their shapes).
struct ContactPair {
    Handle<Collider> first, second;
    int touching = 0;          // touching Box2D contacts of the two colliders' shapes
    bool reported = false;     // the begin was delivered and the end not yet
    bool closed = false;       // ended outside a step: queued begins and stays are void
    bool wantsEvents = false;  // a listener sat on either side when the touch began
    uint64_t beganStep = 0;
};

/// A trigger and a collider that overlap.
struct TriggerPair {
    Handle<Collider> first, second;
    bool reported = false;
    bool closed = false;
    uint64_t seenStep = 0;
    uint64_t bornStep = 0;
};

/// What a contact callback carries, seen from the pair's first collider.
struct ContactData {
    glm::vec2 relativeVelocity{0.0f};   // first's body minus second's
    std::vector<ContactPoint> points;   // normals point from second towards first
};

/// A callback waiting for the end of the step.
struct PendingEvent {
    enum class Kind { ContactBegin, ContactStay, ContactEnd, TriggerEnter, TriggerStay, TriggerExit, JointBreak };
    Kind kind = Kind::ContactBegin;
    std::shared_ptr<ContactPair> contact;
    std::shared_ptr<TriggerPair> trigger;
    ContactData data;
    Handle<Joint> joint;
    float force = 0.0f;
};

struct PhysicsState : b2ContactListener, b2ContactFilter, b2DestructionListener {
    PhysicsState();
    ~PhysicsState() override;

    // Box2D callbacks.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    static Collider* ColliderOf(const b2Fixture* fixture);
    bool LayersCollide(int a, int b) const { return (masks[a & 31] >> (b & 31)) & 1u; }

    // Component registration.
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    /// Filters every contact anew (the layer matrix changed).
    void RefilterAll();
    /// Tries to make every joint that waits for its bodies.
    void JoinWaitingJoints();

    /// Ends the trigger overlaps of `collider` at once (it was disabled or changed kind).
    void ForgetTriggerPairs(Collider* collider);
    /// Delivers ends that happened outside a step (a collider switched off by code).
    void FlushImmediate();

    // The step.
    void Step();
    void PreStep();
    /// The sub-steps the fastest awake body needs; lists the awake dynamic bodies.
    int SubStepCount(float dt);
    void PostStep(float dt);
    void FindTriggerOverlaps();
    void QueueStays();
    void Deliver(PendingEvent& event);
    void DeliverQueue();

    ContactData MakeData(b2Contact* contact, const ContactPair& pair) const;

    /// A body in the Box2D world. The first body after every other one went (a new
    /// scene) gets a new Box2D world: an old one hands out its freed memory newest
    /// first, which leaves the new scene's bodies in reverse order and steps slower.
    b2Body* CreateBody(const b2BodyDef& def);
    /// Makes a new Box2D world with the old one's gravity (there must be no bodies).
    void RenewWorld();

    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;  // the world end of joints without a connected body
    bool worldUsed = false;    // a body was made in this Box2D world

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    // Kept between steps so the step's own passes stay short.
    uint64_t depthVersion = UINT64_MAX;  // hierarchy version the depth order was made at
    bool bodiesChanged = true;           // a body came or went since
    bool collidersChanged = true;        // a collider came, went or changed its trigger switch
    std::vector<Collider*> triggerColliders;  // the colliders switched to triggers
    std::vector<Rigidbody*> moving;      // awake dynamic bodies at the start of the step
    std::vector<Rigidbody*> locked;      // those of them with axis locks

    std::array<uint32_t, 32> masks{};
    glm::vec2 boundsMin{-1e5f}, boundsMax{1e5f};
    int minSubSteps = 2;
    int lastSubSteps = 0;

    bool inStep = false;     // ends are queued, not delivered at once
    bool queueEnds = false;  // the same outside a step (a body changing type)
    uint64_t stepCount = 0;

    std::unordered_map<PairKey, std::shared_ptr<ContactPair>, PairKeyHash> contactPairs;
    std::unordered_map<PairKey, std::shared_ptr<TriggerPair>, PairKeyHash> triggerPairs;
    std::vector<PendingEvent> queue;
    std::vector<PendingEvent> immediate;
    int listenedPairs = 0;  // touching pairs with a listener: stays are gathered only then
};

/// The live state of PhysicsWorld::Get().
PhysicsState& Physics();

}  // namespace engine
