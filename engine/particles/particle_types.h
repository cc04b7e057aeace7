#pragma once
// Registration of the particle component types.

namespace engine {

/// Registers ParticleSystem with its scene fields. Call once at start-up (tests: in the fixture).
void RegisterParticleTypes();

}  // namespace engine
