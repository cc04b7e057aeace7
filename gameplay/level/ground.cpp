#include "gameplay/level/ground.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "foundation/text/invariant_number.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/level/run_context.h"
#include "gameplay/physics/migration_coefficients.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::string DustText::Format() const {
    std::string text = InvariantNumber::Format(Strength);
    for (const glm::vec3& p : Points)
        text += "_" + InvariantNumber::Format(p.x) + ";" + InvariantNumber::Format(p.y) + ";" +
                InvariantNumber::Format(p.z);
    return text;
}

std::optional<DustText> DustText::Parse(const std::string& text) {
    std::vector<std::string> pieces = Split(text, '_');
    std::optional<float> strength = InvariantNumber::ParseFloat(pieces.front());
    if (!strength) return std::nullopt;
    DustText dust;
    dust.Strength = *strength;
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::vector<std::string> xyz = Split(pieces[i], ';');
        if (xyz.size() != 3) continue;
        auto x = InvariantNumber::ParseFloat(xyz[0]), y = InvariantNumber::ParseFloat(xyz[1]),
             z = InvariantNumber::ParseFloat(xyz[2]);
        if (x && y && z && std::isfinite(*x) && std::isfinite(*y) && std::isfinite(*z)) dust.Points.emplace_back(*x, *y, *z);
    }
    return dust;
}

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
    if (!text) return;
    for (const glm::vec3& point : text->Points) dust->Emit(point, 0.0f, text->Strength);
}
