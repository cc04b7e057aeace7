#pragma once
// Records a vehicle's sounds and its wheels' spin.

#include "engine/core/object.h"
#include "replay/base_replay_element.h"
#include "replay/replay_element.h"

class Vehicle;
class VehicleWheel;

/// Records the engine sound's value ("_engineAudioValue") and the moving-body sound's
/// value ("_moveBodyAudioValue"), each only when the vehicle has that sound.
class VehicleReplayElement : public BaseReplayElement {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;

protected:
    void OnCreate() override;

private:
    engine::Handle<Vehicle> _vehicle;
};

/// The wheel's side-view placement and colour, then its spin ("_angularSpeed").
class VehicleWheelReplayElement : public ReplayElement2D {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;

protected:
    void OnCreate() override;

private:
    engine::Handle<VehicleWheel> _vehicleWheel;
};
