#pragma once
// A charge that explodes once: when hit hard, struck by an arrow, reached by another
// blast, or on a timer after launch.

#include <limits>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine
class ReplayManager;

/// A bomb. Armed, then triggered (IsBlowed, waiting its delay), then it explodes exactly
/// once: a blast growing over _blowTime that pushes every body in reach, damages doll
/// parts and chains other bombs; a camera shake, a "TNT" goal when it is TNT, and the
/// replay event "Blow". In the replay viewer only the event explodes it, without a blast,
/// and winding back before that shows it again.
class Bomb : public engine::Component, public engine::PhysicsListener {
public:
    Bomb() = default;

    /// True from the moment it is triggered or explodes.
    bool IsBlowed() const { return _isBlowed; }
    /// True once it has exploded (the blast started, or was shown in a replay).
    bool HasExploded() const { return _exploded; }

    /// Explodes now. `blowTime` is the replay time of the explosion (the replay event's
    /// parameter); a bomb that has exploded does nothing.
    void Blow(float blowTime);
    /// Triggers it with its own delay (an explosive arrow that sticks).
    void BlowDelayed();
    /// Triggers it once; it explodes after `delay` seconds of game time.
    void DoBlow(float delay);
    /// Handler of the run's launch: starts the timer when _blowTimer is set.
    void OnStartFlingout();

    void OnContactBegin(const engine::Collision& collision) override;

    /// Blast force that sets off a bomb of this trigger force in a chain.
    static constexpr float ChainShare = 0.4f;
    /// Fastest a blast leaves a body (m/s). Blasts push once per collider and step, so
    /// a few bombs side by side could throw a half-kilo foot at hundreds of metres a
    /// second, out through the floor and the world; a body a blast pushes past this
    /// keeps its direction at this speed.
    static constexpr float MaxBlastSpeed = 40.0f;

    // Scene data.
    /// "_blowParticles", "_sound": optional explosion effects.
    engine::Handle<engine::ParticleSystem> _blowParticles;
    engine::Handle<engine::AudioSource> _sound;
    /// "_triggerForce": contact speed that sets it off.
    float _triggerForce = 10.0f;
    /// "_blowForce": blast force at its start.
    float _blowForce = 100.0f;
    /// "_blowRadius": the blast's final radius.
    float _blowRadius = 15.0f;
    /// "_blowTime": seconds over which the blast grows.
    float _blowTime = 0.1f;
    /// "_blowDelay": seconds from being triggered to exploding.
    float _blowDelay = 0.0f;
    /// "_blowTimer": above 0, it explodes this long after launch.
    float _blowTimer = 0.0f;
    /// "_cameraShake": factor of the camera shake.
    float _cameraShake = 1.0f;
    /// "_isTNT": counts for "TNT" goals.
    bool _isTNT = false;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Routine DelayedBlow(float delay);
    engine::Routine Timer();
    engine::Routine Blast();
    void SetVisible(bool visible);

    glm::vec3 _pos{0.0f};
    float _radius = 0.0f;
    float _force = 0.0f;
    float _pitch = 1.0f;
    float _blowTimeForReplay = std::numeric_limits<float>::max();
    engine::Handle<ReplayManager> _replayManager;
    bool _isBlowed = false;
    bool _exploded = false;
    engine::Subscription _startFlingout;
};
