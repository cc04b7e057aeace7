#pragma once
// Registration of the animation component types.

namespace engine {

/// Registers Animation and Animator with their scene fields. Call once at start-up
/// (tests: in the fixture).
void RegisterAnimationTypes();

}  // namespace engine
