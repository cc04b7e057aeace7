#include "gameplay/hazards/saw.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "foundation/random/ks_random.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/hazards/hazard_units.h"
#include "gameplay/level/components_below.h"
#include "gameplay/run/run_context.h"

namespace {

// Zero counts as positive, so a saw that isn't turning still pushes one way.
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

/// The longest random pause before the idle sound starts, so saws side by side hum out
/// of step.
constexpr float IdleStartSpread = 0.5f;

engine::Routine StartIdle(Saw* saw) {
    co_await engine::WaitSeconds(KSRandom::Range(0.0f, IdleStartSpread));
    saw->PlayIdle();
}

}  // namespace

// The pitch lies halfway between 1 and the speed's share of 1200: 600 gives 0.75, 1200 gives 1 and
// 2400 gives 1.5. A still blade gives 0, not 0.5.
float Saw::PitchForSpeed(float rotateSpeed) {
    float a = std::abs(rotateSpeed) / 1200.0f;
    return a > 0.0f ? a + (1.0f - a) * 0.5f : 0.0f;
}

void Saw::OnCreate() {
    if (!_audio) _audio = ComponentBelow<TimeScaleDependedAudio>(Owner());
}

void Saw::OnStart() {
    if (auto* audio = _audio.Get())
        if (auto* source = audio->Source()) source->SetLooping(true);
    StartRoutine(StartIdle(this));
}

void Saw::OnFrame() {
    float dt = engine::Time::DeltaTime();
    if (auto* blade = _rotate.Get()) blade->GetTransform().Rotate({0.0f, 0.0f, _rotateSpeed * dt});
    if (_time > 0.0f) {
        _time -= dt;
        // At 20 or 50 frames a second the countdown lands on exactly 0. While something
        // still touches, the cutting goes on until the last touch ends; in a replay the
        // recorded switch back to idle comes on its own.
        if (_time <= 0.0f) {
            _time = 0.0f;
            if (_touching.empty() && !RunContext::IsPlayback()) PlayIdle();
        }
    }
    if (auto* audio = _audio.Get()) audio->Pitch = PitchForSpeed(_rotateSpeed);
}

void Saw::OnContactBegin(const engine::Collision& collision) {
    if (std::find(_touching.begin(), _touching.end(), collision.OtherCollider) == _touching.end())
        _touching.push_back(collision.OtherCollider);
    // A touch while the blade already cuts carries the cutting on from now, so a body
    // bouncing on the blade is heard as one cut rather than a cut per bounce.
    if (_sound == Sound::Cutting)
        _time = _activeSoundMinTime;
    else
        PlayActive();
    DamageStep(collision, true);
}

void Saw::OnContactStay(const engine::Collision& collision) {
    // Contacts that last through a pause deal no push or damage.
    if (engine::Time::TimeScale() > 0.0f) DamageStep(collision, false);
}

void Saw::OnContactEnd(const engine::Collision& collision) {
    std::erase(_touching, collision.OtherCollider);
    if (_touching.empty()) PlayIdle();
}

void Saw::DamageStep(const engine::Collision& collision, bool enter) {
    if (!collision.OtherBody || collision.Contacts.empty()) return;
    glm::vec2 n = collision.Contacts.front().Normal;
    // The contact normal turned by a quarter gives the direction along the surface: (0, 1) becomes
    // (1, 0). The sign of the rotation speed then picks which way the body is dragged.
    glm::vec2 along(n.y, -n.x);
    // A zero vector is left alone, because normalizing it would divide by zero.
    if (glm::length(along) > 0.0f) along = glm::normalize(along);
    glm::vec2 push = along * (Sign(_rotateSpeed) * _force);
    _tempForce = glm::vec3(push, 0.0f);
    collision.OtherBody->AddForce(push * (1.0f / MigrationCoefficients::SPEED));
    // The torque has the opposite sign to the blade's rotation.
    collision.OtherBody->AddTorque(HazardUnits::ToNewtonMetres(Sign(-_rotateSpeed) * _force));

    _part = collision.OtherObject ? collision.OtherObject->GetComponent<DollPart>() : nullptr;
    DollPart* part = _part.Get();
    if (!part) return;
    int minDamage = part->GetDoll() ? part->GetDoll()->MinDamage : 0;
    float speed = MigrationCoefficients::ToRuleSpeed(glm::length(collision.RelativeVelocity));
    // Impact speed is scaled and the doll's minimum is added before the fraction is dropped: speed
    // 20, multiplier 0.5 and minimum 3 give 13.
    auto damage = static_cast<std::int32_t>(std::trunc(speed * _damageMultiplier + static_cast<float>(minDamage)));
    part->Damage(damage, {glm::vec3(collision.Contacts.front().Point, 0.0f)}, 3.0f);
    // The goal counts on the first contact only, not on each step the part stays against the
    // blade.
    if (enter) RunContext::CountGoal(GoalType::Saws);
}

void Saw::PlayActive() {
    if (_time > 0.0f) return;
    _time = _activeSoundMinTime;
    if (SwitchSound(Sound::Cutting)) RecordSound("PlayActive");
}

void Saw::PlayIdle() {
    if (RunContext::IsPlayback())
        _time = 0.0f;  // the run switched here, its minimum time already over
    else if (_time > 0.0f)
        return;
    if (SwitchSound(Sound::Idle)) RecordSound("PlayIdle");
}

bool Saw::SwitchSound(Sound sound) {
    const std::shared_ptr<engine::AudioClip>& clip = sound == Sound::Cutting ? _activeSound : _idleSound;
    engine::AudioSource* source = nullptr;
    if (auto* audio = _audio.Get()) source = audio->Source();
    // Starting a loop again from its beginning would be heard as a stutter.
    const bool plays = !source || !clip ||
                       (source->GetClip() == clip && (source->IsPlaying() || source->IsPaused()));
    if (_sound == sound && plays) return false;
    _sound = sound;
    if (source) {
        source->SetClip(clip);
        source->Play();
    }
    return true;
}

void Saw::RecordSound(const char* method) {
    if (RunContext::IsRecording()) RunContext::AddEvent(Owner(), method, RunContext::RecordTime());
}
