#include "gameplay/effects/particle_element.h"

#include <algorithm>
#include <cmath>


#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

void ParticleElement::OnCreate() {
    _particle = Owner().GetComponentInChildren<engine::ParticleSystem>(true);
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
    if (system->CollideWithGround && _count > 0) FindGround(position);
    system->StartLifetime = _lifeTime;
    system->StartSpeed = _speed;
    system->StartSize = _size;
    system->Emit(_count);
}

// The nearest surface below that does not move by physics: bodies of the doll, the
// vehicle and loose props are looked through, since debris lands on the level.
void ParticleElement::FindGround(glm::vec3 position) {
    engine::ParticleSystem* system = _particle.Get();
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    glm::vec2 from{position.x, position.y + 0.25f};
    float left = GroundSearchDepth;
    for (int tries = 0; tries < 8 && left > 0; ++tries) {
        const auto hit = world.Raycast(from, {0.0f, -1.0f}, left);
        if (!hit) break;
        if (!hit->Body || hit->Body->IsKinematic()) {
            system->SetGround(hit->Point, hit->Normal);
            return;
        }
        const float step = hit->Distance + 0.01f;
        from.y -= step;
        left -= step;
    }
    system->ClearGround();
}
