#include "gameplay/hazards/speed_boost.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/vehicle/vehicle_part.h"

glm::vec2 SpeedBoost::Push(float mass) const {
    float force = _force + ForcePerMass * mass;
    // The zone's own x axis, turned and scaled with it; its position plays no part, so a
    // boost far from the origin pushes as hard as one beside it.
    return glm::vec2(GetTransform().TransformDirection({MigrationCoefficients::ToNewtons(force), 0.0f, 0.0f}));
}

void SpeedBoost::OnTriggerEnter(engine::Collider& other) {
    auto* part = other.Owner().GetComponent<VehiclePart>();
    if (!part || part->IsBroken()) return;
    engine::Rigidbody* body = part->Body();
    if (!body) return;
    body->AddForce(Push(body->Mass()));
}
