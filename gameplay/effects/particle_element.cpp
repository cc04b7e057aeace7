#include "gameplay/effects/particle_element.h"

#include <algorithm>
#include <cmath>


#include "engine/core/game_object.h"

void ParticleElement::OnCreate() {
    _particle = Owner().GetComponent<engine::ParticleSystem>();
    if (!_particle) return;
    _particle->PlayOnStart = false;
    _origLifeTime = _particle->StartLifetime;
    _origSpeed = _particle->StartSpeed;
    _origSize = _particle->StartSize;
}

void ParticleElement::Emit(glm::vec3 position, float angle, float strength) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(position);
    const glm::vec3 euler = transform.EulerAngles();
    transform.SetEulerAngles({euler.x, euler.y, angle});

    _count = _emissionCount;
    _lifeTime = _origLifeTime;
    _speed = _origSpeed;
    _size = _origSize;
    // NaN counts as no strength at all.
    strength = std::clamp(std::isnan(strength) ? 0.0f : strength, 0.0f, _maxStrength);
    if (_affectCount) _count = int(std::nearbyint(strength * float(_count)));  // halves to even
    if (_affectLifeTime) _lifeTime *= strength;
    if (_affectSpeed) _speed *= strength;
    if (_affectSize) _size *= strength;

    engine::ParticleSystem* system = _particle.Get();
    if (!system) return;
    system->StartLifetime = _lifeTime;
    system->StartSpeed = _speed;
    system->StartSize = _size;
    system->Emit(_count);
}
