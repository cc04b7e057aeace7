/*
 * Blows bodies inside a trigger zone along the zone's turned force and can hurt doll parts as they
 * enter. Each stay callback adds a steady push plus random noise, both weakened by Falloff and
 * divided by the same coefficient. Damage is dealt on entry alone, and only when _damage is
 * positive.
 */
#include "gameplay/hazards/wind.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "foundation/random/ks_random.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/physics/migration_coefficients.h"

void Wind::OnCreate() { _collider = Owner().GetComponent<engine::Collider>(); }

glm::vec2 Wind::Push(glm::vec2 position) const {
    // The wind turns and scales with the zone; its position plays no part, so a fan far
    // from the origin blows as hard as one beside it.
    glm::vec2 base(GetTransform().TransformDirection({_force.x, _force.y, 0.0f}));
    return base * (Falloff(position) / MigrationCoefficients::SPEED);
}

float Wind::Falloff(glm::vec2 position) const {
    engine::Collider* zone = _collider.Get();
    float height = zone ? zone->Bounds().Size().y : 0.0f;
    if (height <= 0.0f) return 0.0f;
    // Measured from the zone's own position in any direction, against its bounds' height: with
    // height 4, distance 1 gives 0.75 and distance 4 or more gives 0.
    float d = glm::distance(glm::vec2(GetTransform().Position()), position);
    return std::clamp(1.0f - d / height, 0.0f, 1.0f);
}

void Wind::OnTriggerEnter(engine::Collider& other) {
    if (_damage <= 0) return;
    if (auto* part = other.Owner().GetComponent<DollPart>())
        part->Damage(_damage, {other.Owner().GetTransform().Position()}, 1.0f);
}

void Wind::OnTriggerStay(engine::Collider& other) {
    engine::Rigidbody* body = other.AttachedRigidbody();
    // Nothing is added while time is stopped.
    if (!body || engine::Time::TimeScale() <= 0.0f) return;
    glm::vec2 position(other.Owner().GetTransform().Position());
    float r1 = KSRandom::Range(-1.0f, 1.0f);
    float r2 = KSRandom::Range(-1.0f, 1.0f);
    // Unlike the push, the noise ignores the zone's rotation and scale: a _force of (3, 4) with
    // _random 0.2 gives up to 1 either way per axis.
    glm::vec2 noise = glm::vec2(r1, r2) * (glm::length(_force) * _random);
    body->AddForce(Push(position) + noise * (Falloff(position) / MigrationCoefficients::SPEED));
}
