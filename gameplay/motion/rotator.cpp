/*
 * Drives simple motion from component callbacks. Rotator draws its speed once and turns its
 * transform each frame, AngularVelocity writes its spin to the body again on each physics step so
 * that other influences don't last, and CenterOfMassSetter acts once on creation.
 */
#include "gameplay/motion/rotator.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/audio/time_scale_depended_audio.h"

void Rotator::OnCreate() {
    _rotation = GetTransform().Rotation();
    for (int i = 0; i < 3; ++i) _speed[i] = engine::Random::Range(_minSpeed[i], _maxSpeed[i]);
    _created = true;
}

void Rotator::OnEnable() {
    // Before OnCreate has run, _rotation is still the identity, so an early enable must not apply
    // it.
    if (_resetWhenEnabled && _created) GetTransform().SetRotation(_rotation);
}

void Rotator::OnFrame() {
    GetTransform().Rotate(_speed * engine::Time::DeltaTime(), _space == RotatorSpace::World);
}

void AngularVelocity::OnCreate() {
    _rigidbody = Owner().GetComponent<engine::Rigidbody>();
    if (!_audio) _audio = Owner().GetComponentInChildren<TimeScaleDependedAudio>(true);
}

void AngularVelocity::OnFrame() {
    // The sign is dropped: a spin of -8 gives a pitch of 2.
    if (auto* audio = _audio.Get()) audio->Pitch = std::abs(_velocity) * 0.25f;
}

void AngularVelocity::OnPhysicsStep() {
    if (auto* body = _rigidbody.Get()) body->SetAngularVelocity(_velocity);
}

void CenterOfMassSetter::OnCreate() {
    engine::GameObject* marker = _center.Get();
    auto* body = Owner().GetComponent<engine::Rigidbody>();
    if (!marker || !body) return;
    // Once the marker is a child of this object, its local position is an offset from the object.
    marker->GetTransform().SetParent(&GetTransform(), true);
    body->SetCenterOfMass(glm::vec2(marker->GetTransform().LocalPosition()));
}
