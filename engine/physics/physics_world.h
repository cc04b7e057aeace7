#pragma once
// The simulation every Rigidbody, Collider and Joint lives in: one Box2D world in the
// x-y plane, stepped once per engine physics step, with the layer-collision matrix,
// queries and the delivery of contact, trigger and joint-break callbacks.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

class b2World;

namespace engine {

class Collider;
class Joint;
class Rigidbody;
struct PhysicsState;
PhysicsState& Physics();

/// The nearest collider a ray meets.
struct RaycastHit {
    Collider* HitCollider = nullptr;
    /// The hit collider's body; null for static scenery.
    Rigidbody* Body = nullptr;
    glm::vec2 Point{0.0f};
    /// Surface normal at the point, facing the ray's origin.
    glm::vec2 Normal{0.0f};
    float Distance = 0.0f;
};

/// The one physics world of the process (PhysicsWorld::Get()). Units: metres, seconds,
/// kilograms; angles of the public API in degrees, angular speeds in radians per second.
class PhysicsWorld {
public:
    /// A layer mask that takes every layer.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Most Box2D sub-steps one physics step may take.
    static constexpr int MaxSubSteps = 8;

    /// The world; the first call creates it and installs its physics-step hook.
    static PhysicsWorld& Get();

    /// Installs the system hook that steps the world in LoopPhase::PhysicsStep (it
    /// survives Loop::ResetHooks). Safe to call again.
    void InstallHook();
    /// Default settings and no pending callbacks (tests). Bodies belong to their
    /// components and go with World::Reset().
    void Reset();

    /// Gravity in m/s^2; default (0, -9.81).
    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);

    /// Stops colliders on layers `a` and `b` from touching (or lets them again). Triggers
    /// and queries follow the same matrix. `a` == `b` makes a layer ignore itself.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that layer `layer` touches, as a mask.
    uint32_t CollisionMask(int layer) const;

    /// Dynamic bodies whose centre leaves this box (or whose placement stops being a
    /// finite number) are switched off with a warning, so a runaway body costs nothing.
    /// Default: +-100,000 m.
    void SetBounds(glm::vec2 min, glm::vec2 max);

    /// Fewest Box2D sub-steps per physics step (1..MaxSubSteps; default 2). The step adds
    /// more when a body or a hinge motor turns or moves too fast for Box2D's per-step caps
    /// (a wheel motor at -6000 degrees per second needs 2).
    int MinSubSteps() const;
    void SetMinSubSteps(int count);
    /// Sub-steps the last physics step took.
    int LastSubSteps() const;

    /// Runs one physics step of Time::FixedDeltaTime: reads moved transforms, simulates,
    /// breaks overloaded joints, writes bodies back to their transforms and delivers the
    /// callbacks. The loop hook calls it; benchmarks call it directly.
    void Step();

    /// The nearest non-trigger (unless `hitTriggers`) collider on `layerMask` that a ray
    /// from `origin` along `direction` meets within `maxDistance`. Colliders that contain
    /// the origin are not hit.
    std::optional<RaycastHit> Raycast(glm::vec2 origin, glm::vec2 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = AllLayers, bool hitTriggers = false) const;

    /// Colliders on `layerMask` that overlap the circle, each once, nearest first (by the
    /// distance from `center` to the collider's surface, 0 inside; ties by creation order).
    /// Triggers only with `includeTriggers`. Read each one's body with AttachedRigidbody().
    std::vector<Collider*> OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask = AllLayers,
                                         bool includeTriggers = false) const;

    /// Live counts, for tests and benchmarks.
    int BodyCount() const;
    int ContactCount() const;

    /// The Box2D world, for the physics components only.
    b2World& Native();

    ~PhysicsWorld();

private:
    PhysicsWorld();
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend PhysicsState& Physics();
    std::unique_ptr<PhysicsState> _state;
};

}  // namespace engine
