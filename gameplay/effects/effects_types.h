#pragma once
// Registration of the effect component types for scene files.

/// Registers ParticlesManager, ParticleElement, ParticlesRenderSystem,
/// ParticlesRenderElement, StaticBatchManager, StaticObject, Parallax and
/// ParallaxBackGenerator with their scene fields (once; later calls do nothing).
void RegisterEffectsTypes();
