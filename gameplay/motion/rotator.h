#pragma once
// Spinning objects: at a random speed, or a rigid body held at a spin.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

class TimeScaleDependedAudio;
namespace engine {
class Rigidbody;
}

/// The axes a Rotator turns about.
enum class RotatorSpace : int {
    World = 0,  ///< the world's axes
    Self = 1,   ///< the object's own axes
};

/// Spins its object at a speed drawn once per axis between the minimum and maximum
/// (degrees per second of game time, so it stands still while paused).
class Rotator : public engine::Component {
public:
    /// Scene data "_minSpeed", degrees per second about x, y and z.
    glm::vec3 _minSpeed{0.0f};
    /// Scene data "_maxSpeed".
    glm::vec3 _maxSpeed{0.0f};
    /// Scene data "_space".
    RotatorSpace _space = RotatorSpace::Self;
    /// Scene data "_resetWhenEnabled": back to the rotation of creation when enabled.
    bool _resetWhenEnabled = false;

    /// The speed drawn on creation.
    const glm::vec3& Speed() const { return _speed; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    glm::quat _rotation{1, 0, 0, 0};
    glm::vec3 _speed{0.0f};
    bool _created = false;
};

/// Holds a rigid body's spin about z and ties a sound's pitch to it (|spin| x 0.25).
class AngularVelocity : public engine::Component {
public:
    /// The spin held, radians per second about z.
    float Velocity() const { return _velocity; }
    /// Sets the spin (the editor sets it from an item's speed).
    void SetVelocity(float velocity) { _velocity = velocity; }

    /// Scene data "_velocity".
    float _velocity = 0.0f;
    /// Scene data "_audio": the sound whose pitch follows the spin (found below when not set).
    engine::Handle<TimeScaleDependedAudio> _audio;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
};

/// Moves its rigid body's centre of mass to a marker object.
class CenterOfMassSetter : public engine::Component {
public:
    /// Scene data "_center": the marker; none changes nothing.
    engine::Handle<engine::GameObject> _center;

protected:
    void OnCreate() override;
};
