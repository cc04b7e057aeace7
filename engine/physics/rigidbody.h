#pragma once
// A body that the physics step moves (dynamic) or that moves the way code or its
// transform says and pushes others (kinematic).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class b2Body;

namespace engine {

class Collider;
class Joint;
struct PhysicsState;

/// How AddForce and AddTorque read their value.
enum class ForceMode {
    Force = 0,           ///< newtons, spread over the next physics step
    Impulse = 1,         ///< newton-seconds, at once
    VelocityChange = 2,  ///< m/s added at once, whatever the mass
    Acceleration = 3,    ///< m/s^2 over the next physics step, whatever the mass
};

/// A rigid body in the x-y plane on its object. Colliders on the object and on children
/// without a closer body make its shape; their areas spread its mass. The transform and
/// the body stay in step: moving the transform teleports the body, and after each physics
/// step a moving body writes its placement back (x, y and the angle about z; z is kept).
class Rigidbody : public Component {
public:
    /// Axis locks, as the bits of Constraints().
    static constexpr uint32_t FreezePositionX = 2;
    static constexpr uint32_t FreezePositionY = 4;
    static constexpr uint32_t FreezePositionZ = 8;    ///< always true in the plane
    static constexpr uint32_t FreezeRotationX = 16;   ///< always true in the plane
    static constexpr uint32_t FreezeRotationY = 32;   ///< always true in the plane
    static constexpr uint32_t FreezeRotationZ = 64;
    static constexpr uint32_t FreezePosition = 14;
    static constexpr uint32_t FreezeRotation = 112;
    static constexpr uint32_t FreezeAll = 126;

    Rigidbody() = default;
    ~Rigidbody() override;

    /// A kinematic body ignores forces, gravity and contacts; it moves by its transform,
    /// by MovePosition/MoveRotation and by the velocity written to it, which it keeps
    /// (a moving platform). Switching to kinematic clears its velocity; switching back to
    /// dynamic keeps the velocity it was moving with.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    /// Kilograms (default 1; at least 1e-7).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Centre of mass in the body's local space; from the colliders' areas unless set.
    glm::vec2 CenterOfMass() const;
    void SetCenterOfMass(glm::vec2 local);
    /// Back to the centre the colliders give.
    void ResetCenterOfMass();
    glm::vec2 WorldCenterOfMass() const;
    /// Rotational inertia about the centre of mass (kg m^2).
    float Inertia() const;

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// Linear drag: each second the velocity shrinks by a factor of about 1 / (1 + drag),
    /// so any drag, however large, only slows the body (0 by default).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// The same for the spin (0.05 by default).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Cap on the spin in radians per second (default 7).
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    /// Draw between the last two physics placements (see InterpolatedPosition).
    bool Interpolate() const { return _interpolate; }
    void SetInterpolate(bool interpolate);
    /// Continuous collision against moving bodies too, not only against static ones, so
    /// a small fast body (a thrown rock) cannot pass through a thin moving one in a
    /// step. Costs more per step; off by default.
    bool ContinuousCollision() const { return _continuousCollision; }
    void SetContinuousCollision(bool continuous);
    /// Axis locks (the Freeze* bits). Only FreezePositionX/Y and FreezeRotationZ act in
    /// the plane; the others are kept for scene data.
    uint32_t Constraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);

    /// Linear velocity of the centre of mass (m/s).
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// Spin about z in radians per second (counter-clockwise positive).
    float AngularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);
    /// Velocity of the body's material at a world point.
    glm::vec2 PointVelocity(glm::vec2 worldPoint) const;

    /// Placement of the body's origin (its object's position) and angle about z in degrees.
    glm::vec2 Position() const;
    float Rotation() const;
    /// The placement to draw now: between the last two physics placements by the engine's
    /// interpolation fraction when Interpolate() is on, else the last one.
    glm::vec2 InterpolatedPosition() const;
    float InterpolatedRotation() const;
    /// Matrix that draws `object` (this body's object or one below it) at the
    /// interpolated placement.
    glm::mat4 InterpolatedMatrix(const GameObject& object) const;

    /// Pushes on the centre of mass.
    void AddForce(glm::vec2 force, ForceMode mode = ForceMode::Force);
    /// The same with `force` given in the body's own rotated frame.
    void AddRelativeForce(glm::vec2 localForce, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point (adds the turning effect).
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode mode = ForceMode::Force);
    /// Turns about z (newton-metres for Force; Impulse, VelocityChange, Acceleration as above).
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    /// A blast at `center`: nothing when the body's colliders lie farther than `radius`
    /// (radius 0: any distance). The push is `force` x (1 - distance / radius), the
    /// distance measured to the nearest collider surface (0 inside), along the direction
    /// from (center - (0, upwardsModifier)) to the centre of mass, applied at the centre of
    /// mass; a positive modifier so lifts bodies as if the blast came from below.
    void AddExplosionForce(float force, glm::vec2 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Brings a kinematic body to `position` within the next physics step, moving it
    /// (so it shoves what is in the way); a dynamic body is placed there at once.
    void MovePosition(glm::vec2 position);
    /// The same for the angle about z, in degrees.
    void MoveRotation(float degrees);

    bool IsSleeping() const;
    void WakeUp();

    /// Colliders that make this body's shape now.
    const std::vector<Collider*>& AttachedColliders() const { return _colliders; }
    /// The Box2D body while live (null while disabled).
    b2Body* Native() const { return _body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsTypes();
    friend class Collider;
    friend class Joint;
    friend struct PhysicsState;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplySettings();
    /// Reads the transform; returns true when it was moved since the last sync.
    bool SyncFromTransform();
    void WriteToTransform();
    float LocalInertia() const;
    /// Kinematic moves become velocities for the step, and back afterwards.
    void PrepareKinematicMove(float dt);
    void FinishKinematicMove();
    /// Axis locks around each Box2D sub-step, and the spin cap after it.
    void BeforeSubStep();
    void AfterSubStep();
    /// Switches the body off when it has left the world bounds.
    void CheckBounds(glm::vec2 min, glm::vec2 max);
    int HierarchyDepth() const;
    void Sanitize();
    /// The nearest live Rigidbody on `object` or above it.
    static Rigidbody* Above(const GameObject& object);

    // Settings (scene data).
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _interpolate = false;
    bool _continuousCollision = false;
    uint32_t _constraints = 0;
    float _maxAngularVelocity = 7.0f;

    // Live state.
    b2Body* _body = nullptr;
    std::vector<Collider*> _colliders;
    bool _customCenter = false;
    glm::vec2 _centerOfMass{0.0f};
    glm::vec2 _kinematicVelocity{0.0f};  // what code asked a kinematic body to move by
    float _kinematicSpin = 0.0f;
    bool _hasMoveTarget = false, _hasRotateTarget = false;
    glm::vec2 _moveTarget{0.0f};
    float _rotateTarget = 0.0f;          // radians
    glm::vec2 _frozenPosition{0.0f};
    // The transform as last synced, to notice when code moves it.
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1, 0, 0, 0};
    glm::quat _baseRotation{1, 0, 0, 0};  // the part of the rotation that is not about z
    // The last two physics placements (x, y, angle in radians) for interpolation.
    glm::vec3 _previousPose{0.0f}, _currentPose{0.0f};
    int _depth = 0;
    bool _outOfBounds = false;
    size_t _worldIndex = SIZE_MAX;
};

}  // namespace engine
