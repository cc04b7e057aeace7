/*
 * Registers every layer's component types in a fixed order, once per process, and names the scene
 * the game starts with.
 */
#include "app/game_types.h"

#include "app/app_types.h"
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/graphics/graphics_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_types.h"
#include "engine/particles/particle_types.h"
#include "foundation/foundation_types.h"
#include "gameplay/audio/audio_types.h"
#include "gameplay/doll/doll_types.h"
#include "gameplay/effects/effects_types.h"
#include "gameplay/level/level_types.h"
#include "gameplay/run/run_types.h"
#include "gameplay/shop/shop_types.h"
#include "gameplay/vehicle/vehicle_types.h"
#include "net/net_types.h"
#include "replay/replay_types.h"
#include "ui/tween/tl_types.h"
#include "ui/ui_types.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    // Set first, so a call made from within one of the registrations below returns at once.
    done = true;
    // Each layer registers its own types here, lowest first.
    engine::RegisterGraphicsTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterParticleTypes();
    engine::RegisterAnimationTypes();
    RegisterFoundationTypes();
    RegisterUiToolkitTypes();
    RegisterTLTypes();
    RegisterShopTypes();
    RegisterRunTypes();
    RegisterReplayTypes();
    RegisterEffectsTypes();
    RegisterGameAudioTypes();
    RegisterDollTypes();
    RegisterLevelTypes();
    RegisterVehicleTypes();
    // Placed after the toolkit, doll and vehicle layers, whose headers its own registrations draw
    // on. It has its own once-only flag, so an earlier direct call does no harm to this one.
    RegisterAppTypes();
    RegisterNetTypes();
}

// Just returns the name; loading the scene is up to the caller.
std::string FirstSceneName() { return "Logo"; }
