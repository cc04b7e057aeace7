/*
 * Turns a joint break into a crash effect, a sound, points, goal progress and a replay event.
 * OnCreate and OnStart store the effect's offset and the replay path ahead of time, and
 * OnJointBreak uses both. Live breaks and replayed ones meet in Crash, so playback shows the
 * effect without scoring again.
 */
#include "gameplay/vehicle/vehicle_part.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "foundation/goals/goal.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/level/ground.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/run/run_context.h"
#include "gameplay/run/run_tally.h"
#include "gameplay/vehicle/vehicle.h"

VehiclePart::VehiclePart() = default;
VehiclePart::~VehiclePart() = default;

Vehicle* VehiclePart::GetVehicle() const { return _vehicle.Get(); }
void VehiclePart::SetVehicle(Vehicle* vehicle) { _vehicle = vehicle; }

float VehiclePart::CrashStrength(float force, float mass) {
    // A force of 1.2e9 with 40 kg gives 2 x (120 - 110) + 10 = 30. Up to 1.1e9 the force adds
    // nothing and only the mass counts.
    return 2.0f * std::max(0.0f, force / 10'000'000.0f - 110.0f) + 0.25f * mass;
}

void VehiclePart::OnCreate() {
    GroundDedector::OnCreate();
    engine::Joint* joint = Owner().GetComponent<engine::Joint>();
    if (!joint || !joint->ConnectedBody()) return;
    // Half the way to the connected body, kept as a world-space offset that does not turn with the
    // part. Without a connected body it stays zero and the effect appears at the part's own
    // position.
    _breakPosition = (joint->ConnectedBody()->GetTransform().Position() - GetTransform().Position()) * 0.5f;
}

void VehiclePart::OnStart() {
    GroundDedector::OnStart();
    _path = RunContext::PathOf(Owner());
}

void VehiclePart::OnJointBreak(engine::Joint& joint, float breakForce) {
    GroundDedector::OnJointBreak(joint, breakForce);
    // Must read _isBroken before it is set below, so a part with several joints enters the tally
    // once. Parts of a vehicle other than the run's are not tallied.
    if (RunContext* run = RunContext::Current(); run && !_isBroken && run->RunVehicle() == GetVehicle())
        run->Tally().BrokenParts += 1;
    _isBroken = true;
    auto* body = Owner().GetComponent<engine::Rigidbody>();
    // A joint never holds more than its limit: what the step reports beyond it is the
    // bodies' impact after the break (up to fifty times the limit in a hard landing),
    // which would swamp the rule.
    const float held = std::min(breakForce, joint.BreakForce());
    const float s = CrashStrength(MigrationCoefficients::ToCrashForce(held), body ? body->Mass() : 0.0f);
    const glm::vec3 point = GetTransform().Position() + _breakPosition;

    Crash(s, point);

    const double points = std::nearbyint(static_cast<double>(s) * 100.0);
    // A strength of 30 scores 3000. The clamp is done in double because converting a value beyond
    // the 32-bit range would be undefined.
    RunContext::AddScore(ScoreType::VehicleBreak, static_cast<std::int32_t>(std::clamp(points, 0.0, 2147483647.0)));
    RunContext::CountGoal(GoalType::VehicleParts);
    if (RandomAudio* audio = _crashAudio.Get()) audio->Play(s * 0.125f);

    if (RunContext::IsRecording()) RunContext::AddEvent(_path, "ShowCrash", DustText{s, {point}}.Format());
}

void VehiclePart::Crash(float strength, glm::vec3 point) const {
    Vehicle* vehicle = GetVehicle();
    // A part that no vehicle has bound has no effect name, so it shows nothing.
    if (!vehicle) return;
    if (ParticleElement* effect = ParticlesManager::Get(vehicle->CrashParticleName()))
        effect->Emit(point, 0.0f, strength);
}

void VehiclePart::ShowCrash(const std::string& parameters) {
    const std::optional<DustText> text = DustText::Parse(parameters);
    if (!text || text->Points.empty()) return;
    Crash(text->Strength, text->Points.front());
}
