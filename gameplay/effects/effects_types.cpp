/*
 * Tells the engine's type registry which effect components exist and which members each one
 * exposes as scene data. Each registration pairs a name string with a C++ type, and each field
 * pairs a key string with a member pointer. The strings belong to the scene data, so changing one
 * detaches the values stored under it, while a member can be renamed freely as long as its string
 * stays.
 */
#include "gameplay/effects/effects_types.h"

#include "engine/core/reflection.h"
#include "gameplay/effects/backdrop_tint.h"
#include "gameplay/effects/parallax.h"
#include "gameplay/effects/parallax_back_generator.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/effects/particles_render_system.h"
#include "gameplay/effects/static_batch_manager.h"

void RegisterEffectsTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so even a nested call returns at once and no type is
    // registered twice.
    done = true;
    using engine::Types;
    Types::Register<ParticlesManager>("ParticlesManager");
    Types::Register<ParticleElement>("ParticleElement")
        .Field("_emissionCount", &ParticleElement::_emissionCount)
        .Field("_maxStrength", &ParticleElement::_maxStrength)
        .Field("_affectCount", &ParticleElement::_affectCount)
        .Field("_affectLifeTime", &ParticleElement::_affectLifeTime)
        .Field("_affectSpeed", &ParticleElement::_affectSpeed)
        .Field("_affectSize", &ParticleElement::_affectSize);
    Types::Register<ParticlesRenderSystem>("ParticlesRenderSystem")
        .Field("_maxParticles", &ParticlesRenderSystem::_maxParticles);
    Types::Register<ParticlesRenderElement>("ParticlesRenderElement")
        .Field("_systemName", &ParticlesRenderElement::_systemName)
        .Field("_color", &ParticlesRenderElement::_color);
    Types::Register<StaticBatchManager>("StaticBatchManager").Field("_batchCall", &StaticBatchManager::_batchCall);
    // A pure marker with no data of its own, so BackdropTint below has only its own three fields
    // to list.
    Types::Register<StaticObject>("StaticObject");
    Types::Register<BackdropTint>("BackdropTint")
        .Field("_source", &BackdropTint::_source)
        .Field("_shade", &BackdropTint::_shade)
        .Field("_light", &BackdropTint::_light);
    // The member is bound directly, so a value from scene data does not go through SetStrength at
    // this point.
    Types::Register<Parallax>("Parallax").Field("_strength", &Parallax::_strength).Field("_zCoeff", &Parallax::_zCoeff);
    Types::Register<ParallaxBackGenerator>("ParallaxBackGenerator")
        .Field("_paralaxElementTemplate", &ParallaxBackGenerator::_paralaxElementTemplate)
        .Field("_zone", &ParallaxBackGenerator::_zone)
        .Field("_zoneCoeff", &ParallaxBackGenerator::_zoneCoeff)
        .Field("_zCoeff", &ParallaxBackGenerator::_zCoeff)
        .Field("_min", &ParallaxBackGenerator::_min)
        .Field("_max", &ParallaxBackGenerator::_max)
        .Field("_count", &ParallaxBackGenerator::_count);
}
