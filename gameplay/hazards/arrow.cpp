/*
 * Flies an arrow by script and pins it to the first thing that can stop it. Shoot starts the
 * flight, OnFrame moves it through Fly, and Fly's raycasts or a trigger contact hand each collider
 * to Attach. Attach either ignores the collider, leaving _isFlying set so the flight goes on, or
 * ends the flight. That flag is what keeps the two contact routes from attaching the arrow twice.
 */
#include "gameplay/hazards/arrow.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/hazards/saw.h"
#include "engine/core/smooth_damp.h"
#include "gameplay/run/run_context.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/vehicle/vehicle_wheel.h"

namespace {

/// Most colliders one frame's sweep looks through (other arrows, triggers, wheels).
constexpr int MaxSweepHits = 8;
/// How far past an ignored collider the sweep goes on from.
constexpr float SweepSkip = 0.01f;

// Case-sensitive prefix test: "arrow2" matches, "Arrow" does not.
bool IsArrowName(const std::string& name) { return name.rfind("arrow", 0) == 0; }

/// A sound object with a RandomAudio beside its source plays one of its clips, so a
/// volley does not sound the same clip over and over; a plain source plays its clip.
void PlayVariant(engine::AudioSource& sound) {
    if (auto* variants = sound.Owner().GetComponent<RandomAudio>()) {
        variants->PlayUnrecorded(1.0f);
    } else {
        sound.Play();
    }
}

}  // namespace

void Arrow::OnCreate() {
    _rigidbody = Owner().GetComponent<engine::Rigidbody>();
    _bomb = Owner().GetComponent<Bomb>();
    _collider = Owner().GetComponent<engine::Collider>();
    if (auto* collider = _collider.Get()) {
        collider->SetTrigger(true);
        // Stays off until Shoot, so an arrow still waiting reports no contacts.
        collider->SetEnabled(false);
    }
}

// Shoot records an event under this path, so it has to run after OnStart for the path to be set.
void Arrow::OnStart() { _path = RunContext::PathOf(Owner()); }

void Arrow::Shoot() {
    if (auto* collider = _collider.Get()) collider->SetEnabled(true);
    // Kept for Attach, which pushes the struck body along the line from here to the hit.
    _shootPosition = glm::vec2(GetTransform().Position());
    _isFlying = true;
    PlayShootSound();
}

void Arrow::OnFrame() {
    if (!RunContext::Current() || !_isFlying) return;
    if (Bomb* bomb = _bomb.Get(); bomb && bomb->IsBlowed()) return;
    float dt = engine::Time::DeltaTime();
    if (dt <= 0.0f) return;
    // The arrow's tip points along its local negative x axis.
    glm::vec2 forward = -glm::vec2(GetTransform().Right());
    if (glm::length(forward) > 0.0f) forward = glm::normalize(forward);
    Fly(forward * (_speed / MigrationCoefficients::SPEED * dt));
    // Fly may have just pinned the arrow, and a pinned arrow must not go on turning.
    if (_isFlying && _autoAim) {
        if (auto doll = RunContext::DollPoint()) {
            glm::vec2 p(GetTransform().Position());
            // Measured from the doll to the arrow because the tip is on the negative side: an
            // arrow at (5, 0) with the doll at the origin gets 0 degrees and flies left, towards
            // it.
            float target = glm::degrees(std::atan2(p.y - doll->y, p.x - doll->x));
            float speed = 0.0f;
            // The smoothing time is the inverse of the aim speed, so 4 gives 0.25 s. The floor
            // avoids dividing by zero, and a speed of 0 then barely turns the arrow.
            float angle = engine::SmoothDampAngle(GetTransform().EulerAngles().z, target, speed,
                                            1.0f / std::max(_autoAimSpeed, 0.0001f), dt);
            GetTransform().SetEulerAngles({0.0f, 0.0f, angle});
        }
    }
}

void Arrow::Fly(glm::vec2 step) {
    float distance = glm::length(step);
    if (distance <= 0.0f) return;
    glm::vec2 direction = step / distance;
    glm::vec2 from(GetTransform().Position());
    // Sweep the whole way of this frame (and the look-ahead), so no frame can carry the
    // arrow through a thin wall or a limb.
    float reach = distance + (_rigidbody ? 0.0f : RayLength);
    float travelled = 0.0f;
    auto& physics = engine::PhysicsWorld::Get();
    // Every ray starts from the fixed `from`, so moving the transform inside the loop does not
    // shift the sweep. Ignored colliders use up tries as well.
    for (int i = 0; i < MaxSweepHits && travelled < reach; ++i) {
        auto hit = physics.Raycast(from + direction * travelled, direction, reach - travelled);
        if (!hit) break;
        float at = travelled + hit->Distance;
        engine::Collider& other = *hit->HitCollider;
        bool ahead = at > distance;
        if (ahead && other.AttachedRigidbody()) break;  // the look-ahead is for scenery only
        // Within this frame's way the arrow stops where it meets the collider; scenery just
        // beyond it is met from where the frame's move ends.
        glm::vec3 position = GetTransform().Position();
        // The move comes before Attach because Attach creates the joint and works out the push
        // from the arrow's current position.
        GetTransform().SetPosition({from + direction * (ahead ? distance : at), position.z});
        Attach(other);
        // Still flying means Attach ignored this collider, so the sweep resumes just behind it.
        if (!_isFlying) return;
        travelled = at + SweepSkip;
    }
    glm::vec3 position = GetTransform().Position();
    // Reached only when nothing stopped the arrow; it replaces any position set during the sweep
    // with the full step.
    GetTransform().SetPosition({from + step, position.z});
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    if (_isFlying) Attach(other);
}

void Arrow::Attach(engine::Collider& other) {
    if (!_isFlying) return;
    engine::GameObject& target = other.Owner();
    // None of these stop an arrow. The name test does not depend on layers, which matters because
    // a pinned arrow takes over its target's layer below.
    if (other.IsTrigger() || IsArrowName(target.Name()) || target.Layer() == Owner().Layer() ||
        target.GetComponent<VehicleWheel>() || target.GetComponent<Saw>())
        return;
    // Hitting a bomb sets it off at once and moves the arrow far away instead of pinning it. This
    // path adds no joint, plays no hit sound and leaves the arrow's own bomb alone.
    if (Bomb* bomb = target.GetComponent<Bomb>()) {
        bomb->Blow(0.0f);
        GetTransform().Translate({0.0f, -1000.0f, 0.0f});
        _isFlying = false;
        return;
    }
    if (Bomb* own = _bomb.Get()) own->BlowDelayed();
    Owner().SetLayer(target.Layer());
    if (auto* collider = _collider.Get()) collider->SetTrigger(false);

    engine::Rigidbody* body = _rigidbody.Get();
    // An arrow without a body gets one only now. Until then, the missing body is what makes Fly
    // look ahead by RayLength.
    if (!body) body = Owner().AddComponent<engine::Rigidbody>();
    _rigidbody = body;
    body->SetInterpolate(true);
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetMass(_mass);
    body->SetConstraints(engine::Rigidbody::FreezePositionZ | engine::Rigidbody::FreezeRotationX |
                         engine::Rigidbody::FreezeRotationY);

    // Null for scenery without a body, in which case the push below is skipped.
    engine::Rigidbody* otherBody = other.AttachedRigidbody();
    auto* joint = Owner().AddComponent<engine::FixedJoint>();
    joint->SetConnectedBody(otherBody);
    joint->SetBreakForce(_breakForce * MigrationCoefficients::BREAK);
    joint->SetBreakTorque(_breakForce * MigrationCoefficients::BREAK);
    joint->SetEnablePreprocessing(false);

    glm::vec2 position(GetTransform().Position());
    if (otherBody) {
        // The push follows the whole path from the shot, not the final heading, and the two can
        // differ after auto-aim. A zero-length path is not normalised and gives no push.
        glm::vec2 way = position - _shootPosition;
        if (glm::length(way) > 0.0f) way = glm::normalize(way);
        otherBody->AddForce(way * MigrationCoefficients::ToNewtons(100.0f * _forceMultiplier * _speed));
    }
    if (auto* part = target.GetComponent<DollPart>()) {
        // The fraction is dropped: speed 15 with multiplier 0.5 makes 7.5, so 7 damage.
        part->Damage(static_cast<std::int32_t>(std::trunc(_speed * _damageMultiplier)), {target.GetTransform().Position()},
                     1.0f);
        RunContext::CountGoal(GoalType::Arrows);
    }
    _isFlying = false;
    PlayHitSound();
}

void Arrow::PlayShootSound() {
    if (auto* sound = _shootSound.Get()) PlayVariant(*sound);
    // Recorded even when the arrow has no shoot sound to play.
    Record("PlayShootSound");
}

void Arrow::PlayHitSound() {
    if (auto* sound = _hitSound.Get()) PlayVariant(*sound);
    Record("PlayHitSound");
}

void Arrow::Record(const char* method) { RunContext::AddEvent(_path, method); }
