#pragma once
// Polygon meshes drawn with a material: level scenery, ground strips, batched props.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/type_info.h"
#include "engine/graphics/drawable.h"

namespace engine {

class Sprite;

/// How a mesh is coloured: a colour times an optional texture. Meshes that share one
/// Material object (the same pointer) can be merged by MeshCombiner.
struct Material {
    std::string Name;
    Color MainColor = Color::White();
    /// Sampled by the mesh's UVs; null draws the flat colour.
    std::shared_ptr<Sprite> Texture;
};

/// A triangle mesh in the object's local space (x-y plane), drawn with `SharedMaterial`.
/// Every vertex's colour is its entry in `Colors` (white when `Colors` is empty) times
/// the material colour times `Tint`. `Uvs` (0..1, origin at the texture's top-left) are
/// used only with a textured material. Triangles naming a missing vertex are skipped.
class MeshRenderer : public TintedDrawable {
public:
    /// Name of the mesh (merged meshes are named after their material).
    std::string MeshName;
    std::vector<glm::vec2> Vertices;
    /// Three vertex indices per triangle.
    std::vector<int> Triangles;
    /// Per-vertex colours: empty, or one per vertex.
    std::vector<Color> Colors;
    /// Per-vertex texture coordinates: empty, or one per vertex.
    std::vector<glm::vec2> Uvs;
    /// Null draws nothing.
    std::shared_ptr<Material> SharedMaterial;

    void Draw(const DrawContext& context) override;
};

/// Scene data gives a material as {"name": "Rock", "color": [r, g, b, a], "texture": "Art/rock"};
/// equal entries read into the same Material object, so their meshes can be merged.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& v, const RefResolver& refs);
    static Json Write(const std::shared_ptr<Material>& v, RefWriter& refs);
};

}  // namespace engine
