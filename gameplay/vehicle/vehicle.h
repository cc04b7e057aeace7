#pragma once
// The vehicle the doll rides: breakable parts, motor wheels, a start push and a steady
// drive, and the engine sounds that follow them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "gameplay/shop/base_shop_element.h"

class DollPose;
class EngineAudio;
class VehiclePart;
class VehicleWheel;
namespace engine {
class Rigidbody;
}

/// Root component of a vehicle template ("Vehicles/<name>"). At creation it loads its
/// start poses from "Poses/<name>/", binds every part below it and scales the joints to
/// the game's physics; the run controller starts it with the launch power and, in manual
/// driving, feeds the throttle through SetFlingoutPower.
class Vehicle : public BaseShopElement {
public:
    /// Physics layer of the wheels: it does not touch the doll's parts, so a rider's
    /// legs can never jam a wheel (the rest of the vehicle still catches the doll).
    static constexpr int WheelsLayer = 9;

    Vehicle();
    ~Vehicle() override;

    /// The doll's start poses on this vehicle, in the asset loader's order.
    const std::vector<std::shared_ptr<DollPose>>& Poses() const { return _poses; }
    /// The launch power; in manual driving the throttle (1 gas, -1 brake, 0 neither).
    float FlingoutPower() const { return _flingoutPower; }
    void SetFlingoutPower(float power) { _flingoutPower = power; }
    /// Name of the particle effect the parts show when they break off.
    const std::string& CrashParticleName() const { return _crashParticleName; }
    /// Added by the run controller to the doll's holder break force before the launch.
    std::int32_t AddDollHoldersBreakForce() const { return _addDollHoldersBreakForce; }
    /// Factor of the doll's springs while riding.
    float DollPoseStrength() const { return _dollPoseStrength; }
    /// The wheels' engine sound; null when the vehicle has none.
    EngineAudio* GetEngineAudio() const;
    /// The driven body's sound; null when the vehicle has none.
    EngineAudio* MoveBodyAudio() const;

    /// Starts the run: parts dynamic, wheel motors at a torque between a quarter of the
    /// maximum (power 0) and the maximum (power 1), and the fading start push.
    void StartSimulate(float flingoutPower, bool isManualMode);
    /// Parts (wheels included) whose joint has broken.
    int GetBrokenPartsCount() const;
    /// Pushes every intact part with `force` for one physics step.
    void AddForce(glm::vec2 force);

    /// Every part below the vehicle, wheels included, bound at creation.
    const std::vector<engine::Handle<VehiclePart>>& Parts() const { return _parts; }
    /// Every wheel, collected at the start.
    const std::vector<engine::Handle<VehicleWheel>>& Wheels() const { return _wheels; }
    /// The wheels whose motor is on after the start.
    const std::vector<engine::Handle<VehicleWheel>>& TorquedWheels() const { return _torquedWheels; }
    /// True once no torqued wheel is left; the engine sound stays silent from then on.
    bool IsEngineBroken() const { return _engineBroken; }
    /// Whether the player drives with the throttle.
    bool IsManualMode() const { return _isManualMode; }

    // Scene data (the names are the template keys).
    /// Wheel speed setting; the motor target is -60 x speed degrees per second.
    std::int32_t _speed = 100;
    /// Wheel torque at full launch power, before the wheel's share.
    std::int32_t _maxTorque = 20;
    /// Added to the doll's holder break force before the launch.
    std::int32_t _addDollHoldersBreakForce = 0;
    /// Factor of the doll's springs while riding.
    float _dollPoseStrength = 1.0f;
    /// Body pushed over the first ten physics steps; none for no push.
    engine::Handle<engine::Rigidbody> _pushBody;
    /// The full start push (x along the world, y unused).
    glm::vec2 _pushBodyForce{0.0f};
    /// Body driven by a steady force for the whole run (a rocket); none for no drive.
    engine::Handle<engine::Rigidbody> _moveBody;
    /// The full steady force, in the driven body's own frame.
    glm::vec2 _moveBodyForce{0.0f};
    /// Particle effect of breaking parts.
    std::string _crashParticleName = "Crash";
    /// Engine sound of the wheels.
    engine::Handle<EngineAudio> _engineAudio;
    /// Sound of the driven body.
    engine::Handle<EngineAudio> _moveBodyAudio;
    /// Value given to the engine sound each frame; written by replay playback.
    float _engineAudioValue = 0.0f;
    /// Value given to the driven body's sound each frame; written by replay playback.
    float _moveBodyAudioValue = 0.0f;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    engine::Routine PushRoutine(glm::vec2 force);
    void UpdateEngineValue();

    std::vector<engine::Handle<VehicleWheel>> _wheels;
    std::vector<engine::Handle<VehicleWheel>> _torquedWheels;
    std::vector<engine::Handle<VehicleWheel>> _notBrokentorquedWheels;
    std::vector<engine::Handle<VehiclePart>> _parts;
    std::vector<std::shared_ptr<DollPose>> _poses;
    bool _engineBroken = false;
    bool _isManualMode = false;
    float _flingoutPower = 0.0f;
};
