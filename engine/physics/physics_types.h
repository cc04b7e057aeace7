#pragma once
// Registration of the physics components for scene and template files.

namespace engine {

/// Registers Rigidbody, the colliders and the joints with their scene fields, before any
/// scene data that uses them is loaded. Later calls do nothing, so test fixtures may call
/// it freely without invalidating templates parsed earlier.
void RegisterPhysicsTypes();

}  // namespace engine
