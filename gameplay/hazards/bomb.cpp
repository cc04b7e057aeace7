#include "gameplay/hazards/bomb.h"

#include <algorithm>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/drawable.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "foundation/preferences/device_data.h"
#include "foundation/random/ks_random.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/level/components_below.h"
#include "gameplay/run/run_context.h"
#include "gameplay/physics/migration_coefficients.h"
#include "replay/replay_manager.h"

namespace {

/// Camera shake per unit of blast force.
constexpr float ShakePerForce = 0.0015f;
/// Range of the pause before a bomb reached by a blast goes off.
constexpr float ChainDelayMin = 0.08f;
constexpr float ChainDelayMax = 0.12f;
/// The blast lifts bodies as if it came from this far below its centre (rule units).
constexpr float BlastLift = 0.25f;

// Looks up the bomb's own ancestors first, then through each root of the world, and gives null
// when neither search finds a recorder.
ReplayManager* FindReplayManager(const engine::GameObject& object) {
    if (auto* manager = object.GetComponentInParent<ReplayManager>()) return manager;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (auto* manager = root->GetComponentInChildren<ReplayManager>()) return manager;
    return nullptr;
}

CameraFollow* FindCamera() {
    if (RunContext* run = RunContext::Current())
        if (CameraFollow* camera = run->Camera()) return camera;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (auto* camera = root->GetComponentInChildren<CameraFollow>()) return camera;
    return nullptr;
}

/// Whether the recorder is playing a replay whose position is before `time`. Playback
/// members arrive with the replay viewer; until then nothing plays.
bool PlayingBefore(ReplayManager* manager, float time) {
    // The generic parameter makes the requires test depend on the type, so a recorder without
    // these members compiles to false instead of failing the build.
    auto check = [time](auto& m) {
        if constexpr (requires { m.IsPlaying(); m.ReplayTime(); })
            return m.IsPlaying() && m.ReplayTime() < time;
        else
            return false;
    };
    return manager && check(*manager);
}

}  // namespace

void Bomb::OnCreate() {
    _replayManager = FindReplayManager(Owner());
    _pitch = KSRandom::Range(0.8f, 1.2f);
    _blowTimeForReplay = std::numeric_limits<float>::max();
    if (RunContext* run = RunContext::Current()) {
        engine::Handle<Bomb> self(this);
        _startFlingout = run->Launched().Add([self] {
            if (self) self->OnStartFlingout();
        });
    } else if (auto* body = Owner().GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(true);
    }
    if (auto* sound = _sound.Get())
        if (!RunContext::SoundOn()) sound->SetMuted(true);
}

void Bomb::OnDestroy() { _startFlingout.Remove(); }

void Bomb::OnFrame() {
    if (auto* sound = _sound.Get()) {
        // The sound follows slow motion: at time scale 0.5 a bomb whose random pitch is 1.2 plays
        // at 0.6.
        float pitch = engine::Time::TimeScale() * _pitch;
        if (sound->GetPitch() != pitch) sound->SetPitch(pitch);
    }
    auto* drawable = Owner().GetComponent<engine::Drawable>();
    // A disabled drawable on the bomb itself is the sign that it was hidden by an explosion. Once
    // shown again the test fails, so the reset runs once per rewind.
    if (drawable && !drawable->Enabled() && PlayingBefore(_replayManager.Get(), _blowTimeForReplay)) {
        // Wound back to before the explosion: the bomb is there again and may go off again.
        SetVisible(true);
        _exploded = false;
        _isBlowed = false;
        _blowTimeForReplay = std::numeric_limits<float>::max();
    }
}

void Bomb::SetVisible(bool visible) {
    // The whole look (fuse, label, shine) goes, but not the explosion's own particles.
    for (auto* drawable : ComponentsBelow<engine::Drawable>(Owner()))
        if (!dynamic_cast<engine::ParticleSystem*>(drawable)) drawable->SetEnabled(visible);
}

void Bomb::OnContactBegin(const engine::Collision& collision) {
    if (_isBlowed) return;
    // The contact speed is converted to the rules' unit first, because _triggerForce is authored
    // in it. Slower contacts leave the bomb armed.
    if (MigrationCoefficients::ToRuleSpeed(glm::length(collision.RelativeVelocity)) < _triggerForce) return;
    DoBlow(_blowDelay);
}

void Bomb::DoBlow(float delay) {
    if (_isBlowed) return;
    // Latched when the countdown starts, not when it ends, so further hits during the delay can't
    // start a second countdown or shorten this one.
    _isBlowed = true;
    StartRoutine(DelayedBlow(delay));
}

void Bomb::BlowDelayed() { DoBlow(_blowDelay); }

engine::Routine Bomb::DelayedBlow(float delay) {
    co_await engine::WaitSeconds(delay);
    Blow(0.0f);
}

void Bomb::OnStartFlingout() {
    if (_blowTimer > 0.0f) StartRoutine(Timer());
}

engine::Routine Bomb::Timer() {
    co_await engine::WaitSeconds(_blowTimer);
    // A bomb already counting down its own delay is left to that countdown.
    if (!_isBlowed) Blow(0.0f);
}

void Bomb::Blow(float blowTime) {
    // A bomb goes off once: an arrow striking one that waits its delay, the delay's end
    // and the launch timer all end here, and only the first explodes it.
    if (_exploded) return;
    _exploded = true;
    // Needed because Blow can be reached without DoBlow; it keeps later contacts and neighbouring
    // blasts from triggering this bomb again.
    _isBlowed = true;
    _blowTimeForReplay = blowTime;

    SetVisible(false);
    if (auto* body = Owner().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    // The object outlives the explosion while its effects play, so its colliders are switched off
    // and its joints removed to stop the hidden bomb from blocking or holding anything.
    for (auto* collider : Owner().GetComponentsInChildren<engine::Collider>()) collider->SetEnabled(false);
    for (auto* joint : Owner().GetComponents<engine::Joint>()) engine::World::Destroy(joint);

    if (auto* particles = _blowParticles.Get()) particles->Play(true);
    if (auto* sound = _sound.Get()) sound->Play();
    // With the default scene values Shake receives 0.1 * 4 = 0.4 and 100 * 1 * 0.0015 = 0.15.
    if (CameraFollow* camera = FindCamera()) camera->Shake(_blowTime * 4.0f, _blowForce * _cameraShake * ShakePerForce);

    // Outside a run only the look and sound of the explosion happen. Since Blast also destroys the
    // object, skipping it leaves the bomb in place for OnFrame to show again.
    if (!RunContext::Current()) return;
    if (IsActiveAndEnabled()) StartRoutine(Blast());
    if (_isTNT) RunContext::CountGoal(GoalType::TNT);
    if (RunContext::IsRecording()) RunContext::AddEvent(Owner(), "Blow", RunContext::RecordTime());
}

engine::Routine Bomb::Blast() {
    float time = 0.0f;
    _pos = GetTransform().Position();
    auto* own = Owner().GetComponent<engine::Rigidbody>();
    auto& physics = engine::PhysicsWorld::Get();
    while (time < _blowTime) {
        float ratio = time / _blowTime;
        _radius = _blowRadius * ratio;
        _force = _blowForce * (1.0f - ratio);
        for (engine::Collider* collider : physics.OverlapCircle(glm::vec2(_pos), _radius)) {
            engine::Rigidbody* body = collider->AttachedRigidbody();
            if (!body || body == own) continue;
            // The cap limits what the blast adds: a body already faster than it keeps
            // its own speed rather than being slowed by the explosion.
            const float speedBefore = glm::length(body->Velocity());
            body->AddExplosionForce(MigrationCoefficients::ToNewtons(_force), glm::vec2(_pos), _radius,
                                    BlastLift / MigrationCoefficients::SPEED, engine::ForceMode::Impulse);
            const glm::vec2 velocity = body->Velocity();
            const float limit = std::max(MaxBlastSpeed, speedBefore);
            if (float speed = glm::length(velocity); speed > limit) body->SetVelocity(velocity * (limit / speed));
            engine::GameObject& other = body->Owner();
            Bomb* bomb = other.GetComponent<Bomb>();
            if (bomb && !bomb->IsBlowed() && bomb->_triggerForce <= _force * ChainShare) {
                bomb->DoBlow(KSRandom::Range(ChainDelayMin, ChainDelayMax));
            } else if (auto* part = other.GetComponent<DollPart>()) {
                part->Damage(static_cast<std::int32_t>(std::trunc(_force * 0.5f)), {other.GetTransform().Position()},
                             1.0f);
            }
        }
        time += static_cast<float>(engine::Time::FixedDeltaTime);
        co_await engine::WaitPhysicsStep();
    }
    float linger = _blowParticles ? _blowParticles->Duration : 0.0f;
    co_await engine::WaitSeconds(linger);
    engine::World::Destroy(&Owner());
}
