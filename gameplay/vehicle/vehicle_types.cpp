/*
 * Makes the vehicle components known to the engine's type registry, so that scene files can fill
 * their fields and replays can reach them by name. Types are registered in order of dependence,
 * the base ahead of the type that names it.
 */
#include "gameplay/vehicle/vehicle_types.h"

#include "engine/core/reflection.h"
#include "engine/graphics/drawable.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/audio/engine_audio.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/shop/base_shop_element.h"
#include "gameplay/shop/shop_types.h"
#include "gameplay/vehicle/vehicle.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "gameplay/vehicle/vehicle_replay_element.h"
#include "gameplay/vehicle/vehicle_wheel.h"
#include "replay/replay_types.h"

void RegisterVehicleTypes() {
    // Lets several callers ask for these types without registering them twice. The flag has no
    // lock and is set before the work starts, so a nested call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    // Vehicle names BaseShopElement as its base, so that type has to be registered before it.
    RegisterShopTypes();
    // The strings are the keys used in templates, and the two audio values are also the curve
    // names in VehicleReplayElement. Renaming one here cuts it off from existing data.
    engine::Types::Register<Vehicle>("Vehicle")
        .Base<BaseShopElement>()
        .Field("_speed", &Vehicle::_speed)
        .Field("_maxTorque", &Vehicle::_maxTorque)
        .Field("_addDollHoldersBreakForce", &Vehicle::_addDollHoldersBreakForce)
        .Field("_dollPoseStrength", &Vehicle::_dollPoseStrength)
        .Field("_pushBody", &Vehicle::_pushBody)
        .Field("_pushBodyForce", &Vehicle::_pushBodyForce)
        .Field("_moveBody", &Vehicle::_moveBody)
        .Field("_moveBodyForce", &Vehicle::_moveBodyForce)
        .Field("_crashParticleName", &Vehicle::_crashParticleName)
        .Field("_engineAudio", &Vehicle::_engineAudio)
        .Field("_moveBodyAudio", &Vehicle::_moveBodyAudio)
        .Field("_engineAudioValue", &Vehicle::_engineAudioValue)
        .Field("_moveBodyAudioValue", &Vehicle::_moveBodyAudioValue);
    // "ShowCrash" has to equal the event name that VehiclePart::OnJointBreak records.
    engine::Types::Register<VehiclePart>("VehiclePart")
        .Field("_crashAudio", &VehiclePart::_crashAudio)
        .Method("ShowCrash", &VehiclePart::ShowCrash);
    // Comes after VehiclePart, its base. "ShowDust" and "_angularSpeed" match the event and the
    // curve recorded for a wheel.
    engine::Types::Register<VehicleWheel>("VehicleWheel")
        .Base<VehiclePart>()
        .Field("_torqueCoefficient", &VehicleWheel::_torqueCoefficient)
        .Field("_normal", &VehicleWheel::_normal)
        .Field("_blured", &VehicleWheel::_blured)
        .Field("_blurSpeed", &VehicleWheel::_blurSpeed)
        .Field("_particleName", &VehicleWheel::_particleName)
        .Field("_angularSpeed", &VehicleWheel::_angularSpeed)
        .Method("ShowDust", &VehicleWheel::ShowDust);
    // The vehicle's replay elements sit beside what they record; their base comes first.
    RegisterReplayTypes();
    engine::Types::Register<VehicleReplayElement>("VehicleReplayElement");
    engine::Types::Register<VehicleWheelReplayElement>("VehicleWheelReplayElement").Base<ReplayElement2D>();
}
