// The springs of each pose behaviour: how the doll tenses its joints on the vehicle, in
// the air and tumbling along the ground.

#include <vector>

#include "engine/physics/hinge_joint.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/run/run_context.h"
#include "gameplay/vehicle/vehicle.h"

namespace {

/// A part held at its present angle while riding: strength and damper before SPRING.
struct HoldSpring {
    const char* part;
    float strength;
    float damper;
};

// Only the strength column is multiplied by the vehicle's pose strength. The dampers stay as
// written, so at pose strength 0.5 an arm gets 5 with damper 1.
constexpr HoldSpring OnVehicleSprings[] = {
    {Doll::ArmLU, 10, 1}, {Doll::ArmLL, 10, 1}, {Doll::ArmRU, 10, 1}, {Doll::ArmRL, 10, 1},
    {Doll::LegLU, 20, 2}, {Doll::LegLL, 20, 2}, {Doll::LegRU, 20, 2}, {Doll::LegRL, 20, 2},
    {Doll::FootL, 20, 2}, {Doll::FootR, 20, 2}, {Doll::Spine2, 30, 3}, {Doll::Spine3, 30, 3},
    {Doll::Head, 20, 2},
};

/// A limb swinging between two targets in the air, half a second each.
struct SwingSpring {
    const char* part;
    engine::JointSpring first;
    engine::JointSpring second;
};

// Braces read strength, damper, target angle. Left and right limbs start at opposite ends: ArmLU
// goes to 90 while ArmRU goes to -30, then they swap, which gives a scissoring motion with a
// one-second period.
const SwingSpring FlySwings[] = {
    {Doll::ArmLU, {20, 4, 90}, {20, 4, -30}},  {Doll::ArmLL, {20, 4, 60}, {20, 4, 0}},
    {Doll::ArmRU, {20, 4, -30}, {20, 4, 90}},  {Doll::ArmRL, {20, 4, 0}, {20, 4, 60}},
    {Doll::LegLU, {30, 6, -25}, {30, 6, 75}},  {Doll::LegLL, {30, 6, 0}, {30, 6, -60}},
    {Doll::LegRU, {30, 6, 75}, {30, 6, -25}},  {Doll::LegRL, {30, 6, -60}, {30, 6, 0}},
};
constexpr float FlySwingSeconds = 0.5f;

struct FixedSpring {
    const char* part;
    engine::JointSpring spring;
};

const FixedSpring FlySpine[] = {{Doll::Spine2, {30, 6, -10}}, {Doll::Spine3, {30, 6, -10}}};

// The dampers are zero here and stay zero through scaling, so these springs add no damping of
// their own.
const FixedSpring DefenceSprings[] = {
    {Doll::ArmLU, {15, 0, 25}},   {Doll::ArmLL, {10, 0, 65}},   {Doll::ArmRU, {15, 0, 35}},
    {Doll::ArmRL, {10, 0, 55}},   {Doll::LegLU, {20, 0, 125}},  {Doll::LegLL, {20, 0, -95}},
    {Doll::LegRU, {20, 0, 115}},  {Doll::LegRL, {20, 0, -105}}, {Doll::FootL, {5, 0, 5}},
    {Doll::FootR, {5, 0, -5}},    {Doll::Spine2, {30, 0, -25}}, {Doll::Spine3, {30, 0, -25}},
    {Doll::Head, {20, 0, -25}},
};

// Without a current run or a vehicle the factor is 1, which leaves the table strengths unchanged.
float VehiclePoseStrength() {
    RunContext* run = RunContext::Current();
    Vehicle* vehicle = run != nullptr ? run->RunVehicle() : nullptr;
    return vehicle != nullptr ? vehicle->DollPoseStrength() : 1.0f;
}

}  // namespace

// Switches all parts to the springs of the new behaviour. Asking for the current one again does
// nothing, so running swings are not restarted and held angles are not taken anew.
void Doll::SetBehaviour(DollBehaviourType behaviour) {
    if (!IsUseBehaviour || behaviour == _behaviour) return;
    _behaviour = behaviour;
    // Clearing first stops any swing cycle from Fly, which the list form of SetSpring does not do
    // itself. It also returns parts missing from the next table, such as the head and feet in Fly,
    // to their template spring.
    for (auto& [name, handle] : _parts)
        if (DollPart* part = handle.Get()) part->ClearSpring();

    switch (behaviour) {
        case DollBehaviourType::Relax:
            break;
        case DollBehaviourType::OnVehicle: {
            // Read once per switch, so a later change of the vehicle's pose strength has no effect
            // until the behaviour changes.
            const float k = VehiclePoseStrength();
            for (const HoldSpring& hold : OnVehicleSprings)
                if (DollPart* part = Part(hold.part)) part->SetSpring(k * hold.strength, hold.damper);
            break;
        }
        case DollBehaviourType::Fly:
            for (const SwingSpring& swing : FlySwings)
                if (DollPart* part = Part(swing.part))
                    part->SetSpring({swing.first, swing.second}, {FlySwingSeconds, FlySwingSeconds});
            for (const FixedSpring& fixed : FlySpine)
                if (DollPart* part = Part(fixed.part)) part->SetSpring(fixed.spring);
            break;
        case DollBehaviourType::Defence:
            for (const FixedSpring& fixed : DefenceSprings)
                if (DollPart* part = Part(fixed.part)) part->SetSpring(fixed.spring);
            break;
    }
}
