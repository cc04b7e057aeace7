/*
 * Binds a vehicle's parts at creation, converts its joints to the physics' units, then drives it
 * through a run. OnCreate fills _parts, which StartSimulate, AddForce and the broken-parts count
 * walk later. StartSimulate gathers the wheels and starts the fading push; until then the wheel
 * lists are empty, so neither the throttle nor the engine sound has a wheel to work on. After that
 * OnPhysicsStep applies forces and throttle, while OnFrame turns speed and spin into sound values.
 * _flingoutPower links the two phases: it is the launch power first and, in manual driving, the
 * live throttle.
 */
#include "gameplay/vehicle/vehicle.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/run/run_context.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "gameplay/vehicle/vehicle_wheel.h"

namespace {

/// The poses in "Poses/<vehicle name>/", the name without any "(Clone)".
std::vector<std::shared_ptr<DollPose>> LoadVehiclePoses(std::string name) {
    // Searches from the start after each removal, so a copy of a copy also finds its folder:
    // "Bike(Clone)(Clone)" becomes "Bike". The 7 is the length of "(Clone)".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    return DollPose::LoadFolder("Poses/" + name + "/");
}

/// The enabled components of type T on `object` and below it, skipping switched-off
/// objects. The root's creation runs before its children count as active, so this reads
/// the objects' own switches.
template <class T>
void CollectActive(const engine::GameObject& object, std::vector<T*>& out) {
    // Returning here drops the whole subtree, so children of a switched-off object are skipped
    // even when their own switch is on.
    if (!object.ActiveSelf()) return;
    for (T* component : object.GetComponents<T>())
        if (component->Enabled()) out.push_back(component);
    for (auto& child : object.Children()) CollectActive(*child, out);
}

template <class T>
std::vector<T*> ActiveBelow(const engine::GameObject& root) {
    std::vector<T*> out;
    CollectActive(root, out);
    return out;
}

}  // namespace

Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

EngineAudio* Vehicle::GetEngineAudio() const { return _engineAudio.Get(); }
EngineAudio* Vehicle::MoveBodyAudio() const { return _moveBodyAudio.Get(); }

void Vehicle::OnCreate() {
    // Keyed by layer, not by object, so it holds for every collider on these two layers.
    engine::PhysicsWorld::Get().IgnoreLayerCollision(Doll::PartsLayer, WheelsLayer);
    _poses = LoadVehiclePoses(Owner().Name());

    for (VehiclePart* part : ActiveBelow<VehiclePart>(Owner())) {
        // The part needs this link to find the crash effect's name and to tell whether it belongs
        // to the run's vehicle when it breaks.
        part->SetVehicle(this);
        _parts.emplace_back(part);
    }

    // Templates give break limits in the crash formula's units; the physics holds them
    // against newtons.
    for (engine::Joint* joint : ActiveBelow<engine::Joint>(Owner())) {
        // Reads the limit and writes it back scaled, so it must run just once per joint; a second
        // pass would scale the scaled value. VehiclePart::OnJointBreak converts the limit back to
        // crash units for its strength rule.
        joint->SetBreakForce(MigrationCoefficients::CrashForceToNewtons(joint->BreakForce() * MigrationCoefficients::BREAK));
        joint->SetBreakTorque(MigrationCoefficients::CrashForceToNewtons(joint->BreakTorque() * MigrationCoefficients::BREAK));
        joint->SetEnablePreprocessing(false);
        if (auto* hinge = dynamic_cast<engine::HingeJoint*>(joint)) {
            engine::JointSpring spring = hinge->Spring();
            // Spring and damper take the same factor, which keeps their ratio as the template set
            // it.
            spring.Spring *= MigrationCoefficients::SPRING;
            spring.Damper *= MigrationCoefficients::SPRING;
            hinge->SetSpring(spring);
        }
    }
}

void Vehicle::StartSimulate(float flingoutPower, bool isManualMode) {
    _isManualMode = isManualMode;
    _flingoutPower = flingoutPower;
    // A second start (a restarted run on the same vehicle) must not count a wheel twice
    // nor push on top of an earlier push.
    _wheels.clear();
    // Stale entries here would also keep the engine sound and the throttle working on wheels of
    // the earlier start.
    _torquedWheels.clear();
    StopAllRoutines();

    for (auto& part : _parts)
        if (part)
            if (auto* body = part->Owner().GetComponent<engine::Rigidbody>()) body->SetKinematic(false);

    // Only the torque uses the clamped power. The push and the steady drive take _flingoutPower as
    // it is, so a power above 1 pushes harder without raising the torque.
    const float p = std::clamp(_flingoutPower, 0.0f, 1.0f);
    const float maxTorque = static_cast<float>(_maxTorque);
    for (VehicleWheel* wheel : Owner().GetComponentsInChildren<VehicleWheel>()) {
        if (!wheel->IsActiveAndEnabled()) continue;
        const float r = engine::Random::Range(0.9f, 1.1f);
        // With a maximum of 20 and power 0.5 the bracket gives 5 + 7.5 = 12.5, and r spreads it
        // between 11.25 and 13.75. Each wheel draws its own r, so wheels differ slightly.
        wheel->Init(r * (0.25f * maxTorque + 0.75f * maxTorque * p), static_cast<float>(_speed));
        _wheels.emplace_back(wheel);
        // Must follow Init, which is what switches the motor on for a wheel with a torque share.
        // Asked earlier, such a wheel could be left out of the throttle and the engine sound.
        if (engine::HingeJoint* hinge = wheel->Hinge(); hinge && hinge->UseMotor()) _torquedWheels.emplace_back(wheel);
    }

    if (engine::Rigidbody* push = _pushBody.Get()) {
        push->SetKinematic(false);
        StartRoutine(PushRoutine(_pushBodyForce * _flingoutPower * MigrationCoefficients::PUSH));
    }
}

engine::Routine Vehicle::PushRoutine(glm::vec2 force) {
    // The factor falls from 1.0 to 0.1 in steps of 0.1, so the push adds up to 5.5 times `force`
    // over ten physics steps. The body is looked up again each time because it may go away during
    // the wait.
    for (int i = 0; i < 10; ++i) {
        if (engine::Rigidbody* push = _pushBody.Get()) push->AddForce(force * (1.0f - static_cast<float>(i) / 10.0f));
        co_await engine::WaitPhysicsStep();
    }
}

int Vehicle::GetBrokenPartsCount() const {
    // Empty handles are not counted, so a part whose object is gone no longer adds to the number.
    return static_cast<int>(std::count_if(_parts.begin(), _parts.end(), [](const auto& p) { return p && p->IsBroken(); }));
}

void Vehicle::AddForce(glm::vec2 force) {
    for (auto& part : _parts)
        if (part && !part->IsBroken())
            if (auto* body = part->Owner().GetComponent<engine::Rigidbody>()) body->AddForce(force);
}

void Vehicle::OnPhysicsStep() {
    if (!RunContext::Current()) return;

    // Reads the power anew each step, so in manual driving the throttle scales this force too, and
    // a negative power reverses it.
    if (engine::Rigidbody* move = _moveBody.Get()) move->AddRelativeForce(_moveBodyForce * _flingoutPower);

    if (!_isManualMode) return;
    for (auto& wheel : _wheels) {
        if (!wheel || wheel->IsBroken()) continue;
        // Wheels that had no motor at the start stay out, otherwise the throttle would switch
        // their motors on.
        if (std::find(_torquedWheels.begin(), _torquedWheels.end(), wheel) == _torquedWheels.end()) continue;
        engine::HingeJoint* hinge = wheel->Hinge();
        if (!hinge) continue;
        // Gas (above 0) runs the motor with the low drag of 0.05. At 0 the motor is off and the
        // wheel coasts with that same drag. Below 0 the motor is off and the drag brakes, growing
        // with the motor force: a force of 2 gives a drag of 40.
        hinge->SetUseMotor(_flingoutPower > 0.0f);
        if (engine::Rigidbody* body = wheel->WheelBody())
            body->SetAngularDrag(_flingoutPower < 0.0f ? hinge->Motor().Force * 20.0f : 0.05f);
    }
}

void Vehicle::OnFrame() {
    // Sounds get the stored value before a new one is computed below, so a value written by
    // playback is heard before this frame can replace it. The live sound therefore runs one frame
    // behind.
    if (EngineAudio* audio = _engineAudio.Get()) {
        audio->SetValue(_engineAudioValue);
        audio->SetMuted(_engineAudioValue <= 0.0f);
    }

    if (engine::Rigidbody* move = _moveBody.Get()) {
        if (EngineAudio* audio = _moveBodyAudio.Get()) {
            audio->SetValue(_moveBodyAudioValue);
            audio->SetMuted(_moveBodyAudioValue <= 0.0f);
            const float full = glm::length(_moveBodyForce);
            // Speed as a share of a hundredth of the full force: 5 units of speed under a force of
            // 1000 give 0.5. The test on `full` prevents a division by zero.
            _moveBodyAudioValue =
                move->IsKinematic() || full <= 0.0f ? 0.0f : glm::length(move->Velocity()) * 100.0f / full;
        }
    }

    UpdateEngineValue();
}

void Vehicle::UpdateEngineValue() {
    // Before the start there are no torqued wheels, so this leaves a value written by playback
    // untouched.
    if (!_engineAudio || _engineBroken || _torquedWheels.empty()) return;
    _notBrokentorquedWheels.clear();
    for (auto& wheel : _torquedWheels)
        if (wheel && !wheel->IsBroken()) _notBrokentorquedWheels.push_back(wheel);
    if (_notBrokentorquedWheels.empty()) {
        _engineBroken = true;
        _engineAudioValue = 0.0f;
        return;
    }
    // Wheels drive forwards by turning clockwise (negative spin): the lowest spin is the
    // one turning fastest forwards.
    auto lowest = std::min_element(_notBrokentorquedWheels.begin(), _notBrokentorquedWheels.end(),
                                   [](const auto& a, const auto& b) { return a->AngularSpeed() < b->AngularSpeed(); });
    VehicleWheel* w = lowest->Get();
    engine::HingeJoint* hinge = w->Hinge();
    const float target = hinge ? hinge->Motor().TargetVelocity : 0.0f;
    // With a speed setting of 100 the target is -6000, so a spin of -50 gives -3000 / -6000 = 0.5.
    // Rolling backwards turns the value negative, which OnFrame mutes.
    _engineAudioValue = target != 0.0f ? w->AngularSpeed() * 60.0f / target : 0.0f;
}
