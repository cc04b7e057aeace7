#pragma once
// A projectile that flies straight (or homes in on the doll) and sticks where it hits.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"
#include "gameplay/physics/migration_coefficients.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine
class Bomb;

/// An arrow: loaded (collider off), flying along its own -x axis, stuck to what it hit
/// with a breakable joint (pushing that body, hurting a doll part, counting an "Arrows"
/// goal), or spent after setting off a bomb. A flying arrow sweeps the path it covers
/// each frame, so even a fast one cannot pass through thin scenery between two frames.
/// It moves only in a run.
class Arrow : public engine::Component, public engine::PhysicsListener {
public:
    Arrow() = default;

    /// How far ahead (metres) an arrow without a body of its own sticks into scenery:
    /// 1.25 of the rules' length unit.
    static constexpr float RayLength = 1.25f / MigrationCoefficients::SPEED;
    /// The physics layer of loaded and flying arrows. An arrow ignores its own layer, so
    /// arrows never stick into each other; a stuck arrow takes the layer of what it hit.
    static constexpr int ArrowsLayer = 12;

    /// Starts the flight.
    void Shoot();
    /// Sticks into `other` (or sets it off when it is a bomb); ignores triggers, other
    /// arrows, its own layer, wheels and saws.
    void Attach(engine::Collider& other);
    /// Play the sounds and record "PlayShootSound" / "PlayHitSound"; also the replay
    /// receivers.
    void PlayShootSound();
    void PlayHitSound();

    /// True from Shoot until it sticks or is spent.
    bool IsFlying() const { return _isFlying; }

    void OnTriggerEnter(engine::Collider& other) override;

    // Scene data.
    /// "_mass": mass once stuck.
    float _mass = 0.5f;
    /// "_speed": flight speed, units per second.
    float _speed = 200.0f;
    /// "_autoAim", "_autoAimSpeed": homing, and its rate (smoothing time 1 / rate).
    bool _autoAim = false;
    float _autoAimSpeed = 1.0f;
    /// "_forceMultiplier", "_damageMultiplier".
    float _forceMultiplier = 1.0f;
    float _damageMultiplier = 1.0f;
    /// "_breakForce": the sticking joint breaks at 75 times this.
    float _breakForce = 200.0f;
    /// "_shootSound", "_hitSound": optional sounds. A RandomAudio beside the source
    /// plays one of its clips at random instead of the source's own clip.
    engine::Handle<engine::AudioSource> _shootSound;
    engine::Handle<engine::AudioSource> _hitSound;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    /// Moves the arrow by `step`, sticking into the first solid thing on the way.
    void Fly(glm::vec2 step);
    void Record(const char* method);

    glm::vec2 _shootPosition{0.0f};
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::Collider> _collider;
    bool _isFlying = false;
    std::string _path;
    engine::Handle<Bomb> _bomb;
};
