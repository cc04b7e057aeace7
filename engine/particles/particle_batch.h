#pragma once
// The triangles of many particles, gathered in output pixels and drawn in one call.

#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color32.h"
#include "engine/render/renderer.h"

namespace engine {

/// The flat shape a particle is drawn as.
enum class ParticleLook {
    Circle,  ///< a disc (drops, puffs)
    Square,  ///< a turned rectangle (debris, confetti)
    Spark,   ///< a diamond stretched along the motion, fading toward its tail
};

/// Builds the geometry of a frame's particles as convex polygons (a disc is one
/// polygon, not a fan of slivers); one batch per system, reused every frame so its
/// buffers are allocated once. Shapes added later draw over earlier ones, and each
/// shape's outline is drawn just before its fill.
class ParticleBatch {
public:
    /// Empties the batch (keeping its memory).
    void Clear();
    /// A disc of `radius` pixels. `outline` pixels of it are drawn in `outlineColor`
    /// (0: none). `softness` 0..1 fades the fill out over that fraction of the radius.
    void AddCircle(glm::vec2 center, float radius, Color32 fill, float outline, Color32 outlineColor, float softness);
    /// A parallelogram with corners center +- halfAcross +- halfDown (pixels), so it can
    /// follow any turn and mirror of the camera mapping.
    void AddBox(glm::vec2 center, glm::vec2 halfAcross, glm::vec2 halfDown, Color32 fill, float outline,
                Color32 outlineColor);
    /// A diamond from `head` back to `tail`, `halfWidth` pixels wide, solid at the head
    /// and clear at the tail.
    void AddSpark(glm::vec2 head, glm::vec2 tail, float halfWidth, Color32 color);

    /// Draws everything added since Clear in one call.
    void Draw(Renderer& renderer, BlendMode blend) const;

    size_t VertexCount() const { return _vertices.size(); }
    size_t PolygonCount() const { return _sizes.size(); }

    /// Most corners a disc gets.
    static constexpr int MaxSegments = 24;
    /// Unit circle corners of one disc size.
    struct CircleTable;

private:
    /// A filled disc; `table` picks the corners (null: by radius).
    void Disc(glm::vec2 center, float radius, Color32 color, const CircleTable* table = nullptr);
    /// The band between two closed outlines of as many corners.
    void Ring(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, Color32 color);
    void Quad(const std::array<glm::vec2, 4>& corners, Color32 color);
    /// A triangle of its own colours.
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    std::vector<Vertex> _vertices;
    /// Corners of each polygon, in drawing order.
    std::vector<int> _sizes;
};

}  // namespace engine
