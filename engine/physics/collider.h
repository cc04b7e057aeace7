#pragma once
// The shape of a body, or of static scenery when no body is above it.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody;
class ShapeBuilder;
struct PhysicsState;

/// An axis-aligned box in world space.
struct Bounds2D {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    glm::vec2 Size() const { return Max - Min; }
};

/// Base of the collider shapes. A collider joins the nearest enabled Rigidbody on its
/// object or above it; with none it is static scenery that follows its transform. Its
/// geometry is given in its object's local space (scale and rotation apply) around
/// Offset(). Two colliders touch when their layers do (PhysicsWorld's matrix), they are
/// on different bodies, at least one body is dynamic, and no joint between their bodies
/// forbids it. A trigger touches nothing; it reports overlaps instead (with any collider
/// when at least one of the two belongs to a Rigidbody, kinematic included).
class Collider : public Component {
public:
    ~Collider() override;

    /// The body this collider shapes; null for static scenery.
    Rigidbody* AttachedRigidbody() const { return _attached; }

    bool IsTrigger() const { return _isTrigger; }
    /// Switching ends the collider's contacts and overlaps at once; they begin anew from
    /// the next step.
    void SetTrigger(bool trigger);
    /// Friction coefficient (default 0.6); two colliders use the mean of theirs.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    /// Restitution 0..1 (default 0); two colliders use the mean of theirs.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    /// Centre of the shape in the object's local space.
    glm::vec2 Offset() const { return _offset; }
    void SetOffset(glm::vec2 offset);

    /// World-space box around the shape (at the object's position when it has none).
    Bounds2D Bounds() const;
    /// The point of the shape nearest to `point` (the point itself when inside).
    glm::vec2 ClosestPoint(glm::vec2 point) const;
    /// Distance from `point` to the shape's surface, 0 inside; infinite without a shape.
    float DistanceTo(glm::vec2 point) const;
    /// Whether the collider has any shape now (a zero size gives none).
    bool HasShape() const { return !_fixtures.empty(); }

protected:
    Collider() = default;

    /// Adds the collider's geometry in its object's local space.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// Derived setters call this after changing the geometry.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsTypes();
    friend class Rigidbody;
    friend struct PhysicsState;

    /// Finds the body to join and makes the fixtures.
    void Attach();
    /// Removes the fixtures (and the own static body).
    void Detach();
    glm::mat4 LocalToBody() const;
    void MakeFixtures();
    void DestroyFixtures();
    /// Pre-step check: follows layer, placement and hierarchy changes.
    void Sync();

    // Settings (scene data).
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    glm::vec2 _offset{0.0f};

    // Live state.
    Rigidbody* _attached = nullptr;
    b2Body* _body = nullptr;        // the body the fixtures live on
    b2Body* _staticBody = nullptr;  // owned when static scenery
    std::vector<b2Fixture*> _fixtures;
    bool _needsAttach = false;
    bool _warnedDegenerate = false;
    glm::mat4 _builtLocalToBody{1.0f};
    glm::vec3 _builtScale{1.0f};
    glm::quat _builtBase{1, 0, 0, 0};
    int _builtLayer = 0;
    const GameObject* _builtParent = nullptr;
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1, 0, 0, 0};
    size_t _worldIndex = SIZE_MAX;
};

}  // namespace engine
