/*
 * Declares the replay curves that sample a vehicle's sounds and a wheel's spin. OnCreate looks up
 * the component, PrepareToRecord adds the curves, and each curve later pulls its value through a
 * callback that holds its own handle.
 */
#include "gameplay/vehicle/vehicle_replay_element.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/vehicle/vehicle.h"
#include "gameplay/vehicle/vehicle_wheel.h"
#include "replay/replay_manager.h"

void VehicleReplayElement::OnCreate() { _vehicle = Owner().GetComponent<Vehicle>(); }

void VehicleReplayElement::PrepareToRecord() {
    // Tries again in case the component was not there when this element was created.
    if (!_vehicle) _vehicle = Owner().GetComponent<Vehicle>();
    if (!_vehicle) return;
    const std::string path = ReplayManager::GetGameObjectPath(Owner());
    // The callbacks capture this copy rather than `this`, so they do not depend on the replay
    // element staying alive.
    engine::Handle<Vehicle> vehicle = _vehicle;
    if (_vehicle->GetEngineAudio()) {
        // The curve name equals the field name registered for Vehicle, which playback writes;
        // renaming one without the other breaks the match.
        AddCurve(std::make_shared<ReplayCurve>(path, ReplayComponentKind::Vehicle, "_engineAudioValue", [vehicle]() -> float {
            EngineAudio* audio = vehicle ? vehicle->GetEngineAudio() : nullptr;
            // Throws instead of returning 0, which would be recorded as a real silent value.
            if (!audio) throw std::runtime_error("engine sound is gone");
            return audio->Value();
        }));
    }
    if (_vehicle->MoveBodyAudio()) {
        AddCurve(std::make_shared<ReplayCurve>(path, ReplayComponentKind::Vehicle, "_moveBodyAudioValue", [vehicle]() -> float {
            EngineAudio* audio = vehicle ? vehicle->MoveBodyAudio() : nullptr;
            if (!audio) throw std::runtime_error("moving-body sound is gone");
            return audio->Value();
        }));
    }
}

void VehicleWheelReplayElement::OnCreate() {
    ReplayElement2D::OnCreate();
    _vehicleWheel = Owner().GetComponent<VehicleWheel>();
}

void VehicleWheelReplayElement::PrepareToRecord() {
    // The base goes first so that its placement and colour curves come before the spin.
    ReplayElement2D::PrepareToRecord();
    if (!_vehicleWheel) _vehicleWheel = Owner().GetComponent<VehicleWheel>();
    if (!_vehicleWheel) return;
    engine::Handle<VehicleWheel> wheel = _vehicleWheel;
    AddCurve(std::make_shared<ReplayCurve>(ReplayManager::GetGameObjectPath(Owner()), ReplayComponentKind::VehicleWheel,
                                           "_angularSpeed", [wheel]() -> float {
                                               // A wheel that is gone must not pass for one
                                               // standing still, which is what a 0 would mean.
                                               if (!wheel) throw std::runtime_error("wheel is gone");
                                               return wheel->AngularSpeed();
                                           }));
}
