#pragma once
// Static batching: scenery meshes that share a material are merged into one mesh
// drawn in one call.

#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;

class MeshCombiner {
public:
    /// Groups the enabled mesh renderers on active objects at or below `root` by their
    /// material (the same Material object) and merges each group of two or more into a
    /// new object "<material name> objects" under `root`, left at the world origin, whose
    /// renderer holds the mesh "<material name> mesh" with every vertex in world space
    /// (each member's tint baked into its vertex colours). The members' renderers are
    /// disabled; their objects, children and other components stay. Renderers without a
    /// material and groups of one are left alone. Returns the new renderers in the order
    /// their materials were first found.
    static std::vector<MeshRenderer*> Combine(GameObject& root);
};

}  // namespace engine
