/*
 * Registers the particle system under its scene name and ties its public design values to field
 * names in one chained call. Each entry pairs a string with a pointer to member, so the reflection
 * layer can reach the value in an instance without a hand-written accessor. The two sorting fields
 * are inherited from the drawable base and join the same list. The clock, the live particles and
 * the ground profiles are left out, as they are run-time state and not design.
 */
#include "engine/particles/particle_types.h"

#include "engine/core/reflection.h"
#include "engine/particles/particle_system.h"

namespace engine {

void RegisterParticleTypes() {
    using P = ParticleSystem;
    // The strings are independent of the C++ identifiers: renaming a member leaves the registered
    // name as it was, while editing a string changes it. A public field added to the class stays
    // unregistered until it gets an entry here.
    Types::Register<P>("ParticleSystem")
        .Field("SortingLayer", &P::SortingLayer)
        .Field("SortingOrder", &P::SortingOrder)
        .Field("Duration", &P::Duration)
        .Field("Looping", &P::Looping)
        .Field("PlayOnStart", &P::PlayOnStart)
        .Field("Space", &P::Space)
        .Field("StartLifetime", &P::StartLifetime)
        .Field("LifetimeRandomness", &P::LifetimeRandomness)
        .Field("StartSpeed", &P::StartSpeed)
        .Field("SpeedRandomness", &P::SpeedRandomness)
        .Field("StartSize", &P::StartSize)
        .Field("SizeRandomness", &P::SizeRandomness)
        .Field("StartRotation", &P::StartRotation)
        .Field("AngularSpeed", &P::AngularSpeed)
        .Field("StartColor", &P::StartColor)
        .Field("ColorVariation", &P::ColorVariation)
        .Field("RandomColors", &P::RandomColors)
        .Field("ColorPerEmission", &P::ColorPerEmission)
        .Field("Gravity", &P::Gravity)
        .Field("Drag", &P::Drag)
        .Field("CollideWithGround", &P::CollideWithGround)
        .Field("GroundReach", &P::GroundReach)
        .Field("Bounce", &P::Bounce)
        .Field("Friction", &P::Friction)
        .Field("Shape", &P::Shape)
        .Field("ShapeAngle", &P::ShapeAngle)
        .Field("ShapeRadius", &P::ShapeRadius)
        .Field("RateOverTime", &P::RateOverTime)
        .Field("Bursts", &P::Bursts)
        .Field("MaxParticles", &P::MaxParticles)
        .Field("SizeOverLifetime", &P::SizeOverLifetime)
        .Field("ColorOverLifetime", &P::ColorOverLifetime)
        .Field("Look", &P::Look)
        .Field("Blend", &P::Blend)
        .Field("OutlineWidth", &P::OutlineWidth)
        .Field("OutlineColor", &P::OutlineColor)
        .Field("Softness", &P::Softness)
        .Field("SparkStretch", &P::SparkStretch);
}

}  // namespace engine
