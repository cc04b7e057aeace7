#include "gameplay/effects/particle_element.h"

#include <algorithm>
#include <cmath>
#include <limits>


#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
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

// The ground under a burst, column by column: the nearest surface below that does not
// move by physics (the doll, the vehicle and loose props are looked through, since
// debris lands on the level). Rays start a little above the burst, so a step higher
// than the burst point shows as the wall it is.
void ParticleElement::FindGround(glm::vec3 position) {
    engine::ParticleSystem* system = _particle.Get();
    const glm::vec2 at{position.x, position.y};
    if (_hasGround && std::abs(at.x - _groundAt.x) < GroundSampleStep && std::abs(at.y - _groundAt.y) < GroundSampleStep)
        return;
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    const int half = std::clamp(int(std::ceil(system->GroundReach / GroundSampleStep)), 0,
                                (engine::ParticleSystem::MaxGroundSamples - 1) / 2);
    float heights[engine::ParticleSystem::MaxGroundSamples];
    int found = 0;
    auto isStatic = [](const engine::Rigidbody* body) { return !body || body->IsKinematic(); };
    // The nearest static top below `from`, or NaN.
    auto groundBelow = [&](glm::vec2 from) {
        float left = GroundSearchDepth;
        for (int tries = 0; tries < 8 && left > 0; ++tries) {
            const auto hit = world.Raycast(from, {0.0f, -1.0f}, left);
            if (!hit) break;
            if (isStatic(hit->Body)) return hit->Point.y;
            const float step = hit->Distance + 0.01f;
            from.y -= step;
            left -= step;
        }
        return std::numeric_limits<float>::quiet_NaN();
    };
    for (int i = -half; i <= half; ++i) {
        const glm::vec2 from{at.x + float(i) * GroundSampleStep, at.y + 0.5f};
        // A ray starting inside a block does not see it: that column is a wall.
        bool inside = false;
        for (const engine::Collider* c : world.OverlapCircle(from, 0.01f))
            inside = inside || isStatic(c->AttachedRigidbody());
        // Level pieces meet at round coordinates: a ray a hair off them cannot slip
        // through the seam between two pieces side by side.
        const float height = inside ? from.y + WallHeight : groundBelow(from + glm::vec2(0.0137f, 0.0f));
        heights[i + half] = height;
        found += !std::isnan(height);
    }
    if (found == 0) {
        system->ClearGround();
        _hasGround = false;
        return;
    }
    system->SetGround(at.x - float(half) * GroundSampleStep, GroundSampleStep, {heights, size_t(2 * half + 1)});
    _groundAt = at;
    _hasGround = true;
}
