/*
 * Merges meshes in two passes: the first sorts the usable renderers under the root into groups by
 * material pointer, the second bakes each group of two or more into one new renderer. World
 * transforms and tints go into the vertex data, and triangle indices are shifted to the merged
 * vertex list. Members are disabled once copied, so their geometry is not drawn twice.
 */
#include "engine/graphics/mesh_combiner.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"

namespace engine {

std::vector<MeshRenderer*> MeshCombiner::Combine(GameObject& root) {
    struct Group {
        std::shared_ptr<Material> material;
        std::vector<MeshRenderer*> members;
    };
    std::vector<Group> groups;  // in the order materials are first found
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || r->IsDestroying() || !r->SharedMaterial) continue;
        // Compares pointers, not contents: two Material objects with equal name and colour form
        // two groups.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.material == r->SharedMaterial; });
        if (it == groups.end()) it = groups.insert(groups.end(), Group{r->SharedMaterial, {}});
        it->members.push_back(r);
    }

    std::vector<MeshRenderer*> merged;
    for (const Group& group : groups) {
        if (group.members.size() < 2) continue;
        const MeshRenderer& first = *group.members.front();
        auto* object = GameObject::Create(group.material->Name + " objects");
        // The vertices below are stored in world space, so this object has to stay at the world
        // origin; any other transform would be applied on top of them.
        object->GetTransform().SetParent(&root.GetTransform(), true);
        object->SetLayer(first.Owner().Layer());
        auto* out = object->AddComponent<MeshRenderer>();
        out->MeshName = group.material->Name + " mesh";
        out->SharedMaterial = group.material;
        out->SortingLayer = first.SortingLayer;
        out->SortingOrder = first.SortingOrder;
        // Draw uses UVs only when there is one per vertex, so a single mapped member makes the
        // whole mesh mapped and the others are padded with (0, 0).
        bool mapped = false;
        for (MeshRenderer* m : group.members) mapped = mapped || m->Uvs.size() == m->Vertices.size();

        for (MeshRenderer* m : group.members) {
            glm::mat4 world = m->GetTransform().LocalToWorld();
            int offset = static_cast<int>(out->Vertices.size());
            int count = static_cast<int>(m->Vertices.size());
            bool colored = m->Colors.size() == m->Vertices.size();
            bool hasUvs = m->Uvs.size() == m->Vertices.size();
            for (int i = 0; i < count; ++i) {
                out->Vertices.push_back(glm::vec2(world * glm::vec4(m->Vertices[i], 0, 1)));
                // The member's tint is baked in because `out` has one Tint for all. The material
                // colour is left out, since Draw multiplies it in later.
                out->Colors.push_back((colored ? m->Colors[i] : Color::White()) * m->Tint);
                if (mapped) out->Uvs.push_back(hasUvs ? m->Uvs[i] : glm::vec2(0, 0));
            }
            // Whole triangles only, each still pointing at its own member's vertices.
            for (size_t t = 0; t + 2 < m->Triangles.size(); t += 3) {
                int a = m->Triangles[t], b = m->Triangles[t + 1], c = m->Triangles[t + 2];
                // Checked against the member's own count before shifting. With two members of 4
                // vertices, index 5 in the first would otherwise land on a vertex of the second,
                // while a valid 0, 1, 2 in the second becomes 4, 5, 6.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                out->Triangles.insert(out->Triangles.end(), {a + offset, b + offset, c + offset});
            }
            m->SetEnabled(false);
        }
        merged.push_back(out);
    }
    return merged;
}

}  // namespace engine
