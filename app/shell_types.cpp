/*
 * Runs the type registrations of the engine, the foundation, the UI toolkit, replays, gameplay and
 * the application in one fixed sequence, behind a guard that lets only the first call through.
 */
#include "app/shell_types.h"

#include "app/app_run_host.h"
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
#include "replay/replay_types.h"
#include "ui/tween/tl_types.h"
#include "ui/ui_types.h"

void RegisterShellTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of registering everything again.
    done = true;
    // The run reaches the application only through the host installed here.
    InstallAppRunHost();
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
    RegisterReplayTypes();
    RegisterShopTypes();
    RegisterRunTypes();
    RegisterEffectsTypes();
    RegisterGameAudioTypes();
    RegisterDollTypes();
    RegisterLevelTypes();
    RegisterVehicleTypes();
    // Comes last because the application sits above the layers registered before it; a new lower
    // layer belongs ahead of this call.
    RegisterAppTypes();
}
