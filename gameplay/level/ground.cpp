/*
 * Turns contacts into dust. The contact callback works out a strength, emits puffs at the contact
 * points and records the same points and strength as text under the ground's replay path; ShowDust
 * reads such a text back and emits without any contact. Both look the effect up by name on each
 * call and do nothing when it is missing.
 */
#include "gameplay/level/ground.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/run/run_context.h"
#include "gameplay/physics/migration_coefficients.h"

void Ground::OnStart() { _path = RunContext::PathOf(Owner()); }

std::optional<float> Ground::DustStrength(float speed, float otherMass, bool otherIsBomb) const {
    float whole = std::trunc(speed);
    if (_minForceToParticle > whole) return std::nullopt;
    float strength = (otherMass * 0.75f + 1.0f) * whole / 200.0f;
    if (otherIsBomb) strength *= 0.1f;
    return strength;
}

void Ground::OnContactBegin(const engine::Collision& collision) {
    if (!collision.OtherBody) return;
    ParticleElement* dust = ParticlesManager::Get(_particleName);
    if (!dust) return;
    // The body's own speed is added to the relative speed, and the sum is converted before the
    // threshold sees it.
    float speed = MigrationCoefficients::ToRuleSpeed(glm::length(collision.RelativeVelocity) +
                                                     glm::length(collision.OtherBody->Velocity()));
    bool isBomb = collision.OtherObject && collision.OtherObject->GetComponent<Bomb>();
    std::optional<float> strength = DustStrength(speed, collision.OtherBody->Mass(), isBomb);
    if (!strength) return;
    DustText text;
    text.Strength = *strength;
    for (size_t i = 0; i < collision.Contacts.size() && i < MaxDustPoints; ++i) {
        glm::vec3 point(collision.Contacts[i].Point, 0.0f);
        dust->Emit(point, 0.0f, *strength);
        text.Points.push_back(point);
    }
    RunContext::AddEvent(_path, "ShowDust", text.Format());
}

void Ground::ShowDust(const std::string& parameters) {
    ParticleElement* dust = ParticlesManager::Get(_particleName);
    if (!dust) return;
    std::optional<DustText> text = DustText::Parse(parameters);
    if (!text || !std::isfinite(text->Strength)) return;
    // A recorded text may be damaged: a point that is no place would fill the effect
    // with particles at no place.
    for (const glm::vec3& point : text->Points)
        if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
            dust->Emit(point, 0.0f, text->Strength);
}
