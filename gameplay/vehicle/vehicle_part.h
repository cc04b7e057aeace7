#pragma once
// A piece of a vehicle that breaks off when the physics breaks its joint.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "gameplay/doll/ground_dedector.h"

class RandomAudio;
class Vehicle;

/// A breakable piece of a vehicle. When a joint of it breaks it shows the vehicle's crash
/// effect at the joint, plays its crash sound, scores VehicleBreak points, counts towards
/// a broken-parts goal and records the crash for replays. It stays a ground detector after
/// breaking off, so the doll's ground query still passes through it.
class VehiclePart : public GroundDedector {
public:
    VehiclePart();
    ~VehiclePart() override;

    /// The vehicle the part belongs to; set by the vehicle at its creation.
    Vehicle* GetVehicle() const;
    void SetVehicle(Vehicle* vehicle);
    /// True once a joint of the part has broken; never cleared.
    bool IsBroken() const { return _isBroken; }

    /// Shows the crash effect again from a recorded "strength_x;y;z" text (replay event
    /// "ShowCrash"); a text that does not read as such shows nothing.
    void ShowCrash(const std::string& parameters);

    /// Strength of a break at `force` (in the units of MigrationCoefficients::CRASH_FORCE) of a
    /// part of `mass` kilograms: 2 x max(0, force / 1e7 - 110) + 0.25 x mass. Points are
    /// 100 x the strength, the crash sound's volume an eighth of it.
    static float CrashStrength(float force, float mass);

    /// Crash sounds; none for silence.
    engine::Handle<RandomAudio> _crashAudio;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnJointBreak(engine::Joint& joint, float breakForce) override;

    /// The part's replay path, taken before its first frame.
    const std::string& Path() const { return _path; }

private:
    void Crash(float strength, glm::vec3 point) const;

    std::string _path;
    glm::vec3 _breakPosition{0.0f};
    engine::Handle<Vehicle> _vehicle;
    bool _isBroken = false;
};
