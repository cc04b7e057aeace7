#pragma once
// A spinning saw blade that shoves, spins and cuts whatever touches it.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace engine {
class AudioClip;
class Collider;
class GameObject;
}  // namespace engine
class DollPart;
class TimeScaleDependedAudio;

/// A saw: spins its blade every frame (also outside a run, so the editor shows the
/// speed), pushes and turns bodies that touch it, damages doll parts for as long as they
/// touch, counts a "Saws" goal once per touch and switches between idle and cutting
/// sounds, recording the switches for the replay. Both sounds are loops that keep
/// playing while they should: the cutting sound lasts while anything touches and
/// _activeSoundMinTime after the last touch began, and a switch to the sound already
/// playing changes and records nothing. In a replay the recorded switches alone decide the sound.
class Saw : public engine::Component, public engine::PhysicsListener {
public:
    Saw() = default;

    /// Blade speed in degrees per second about z (its sign also sets the push direction).
    float RotateSpeed() const { return _rotateSpeed; }
    void SetRotateSpeed(float speed) { _rotateSpeed = speed; }

    /// The sound's base pitch for a blade speed: 1 at 1200 degrees per second, half way
    /// to it at half the speed, silent when still.
    static float PitchForSpeed(float rotateSpeed);

    /// Plays the cutting sound for at least _activeSoundMinTime; records "PlayActive".
    /// Also the receiver of that replay event.
    void PlayActive();
    /// Back to the idle sound unless the cutting sound's minimum time runs; records
    /// "PlayIdle". Also the replay receiver, which switches at once.
    void PlayIdle();

    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactStay(const engine::Collision& collision) override;
    void OnContactEnd(const engine::Collision& collision) override;

    // Scene data.
    /// "_damageMultiplier": damage per unit of contact speed.
    float _damageMultiplier = 1.0f;
    /// "_rotate": the blade's visual object.
    engine::Handle<engine::GameObject> _rotate;
    /// "_rotateSpeed": see RotateSpeed.
    float _rotateSpeed = -1200.0f;
    /// "_force": push force and push torque.
    float _force = 100.0f;
    /// "_audio": the saw's sound; found below the saw when not set.
    engine::Handle<TimeScaleDependedAudio> _audio;
    /// "_idleSound", "_activeSound".
    std::shared_ptr<engine::AudioClip> _idleSound;
    std::shared_ptr<engine::AudioClip> _activeSound;
    /// "_activeSoundMinTime": shortest cutting sound, seconds.
    float _activeSoundMinTime = 0.1f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void DamageStep(const engine::Collision& collision, bool enter);
    void RecordSound(const char* method);
    enum class Sound { None, Idle, Cutting };
    /// Starts the clip of `sound` on the saw's source unless it plays already; whether
    /// it switched.
    bool SwitchSound(Sound sound);

    engine::Handle<DollPart> _part;
    glm::vec3 _tempForce{0.0f};
    float _time = 0.0f;
    /// The colliders touching the saw now (a begin and an end come once per collider).
    std::vector<const engine::Collider*> _touching;
    /// The sound the saw last switched to, so a switch to it again changes nothing.
    Sound _sound = Sound::None;
};
