#pragma once
// Turns a collider's local geometry into Box2D shapes in its body's frame.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

class b2Shape;

namespace engine {

/// Collects one collider's shapes. Geometry is given in the collider's local space
/// (around its offset); the builder maps it through the collider's placement in its body
/// (rotation, scale, mirroring) and drops what is too small for Box2D.
class ShapeBuilder {
public:
    explicit ShapeBuilder(const glm::mat4& localToBody);
    ~ShapeBuilder();

    void AddCircle(glm::vec2 center, float radius);
    void AddBox(glm::vec2 center, glm::vec2 size);
    /// Convex hull of the points (see ConvexHull). A hull without area gives no shape and
    /// marks the build degenerate.
    void AddPolygon(const std::vector<glm::vec2>& points);
    /// A segment from `a` to `b` with round ends of `radius`.
    void AddCapsule(glm::vec2 a, glm::vec2 b, float radius);
    /// An open chain (solid from both sides) or a closed outline.
    void AddChain(const std::vector<glm::vec2>& points, bool loop);

    /// The shapes made so far (the builder keeps ownership).
    const std::vector<std::unique_ptr<b2Shape>>& Shapes() const { return _shapes; }
    /// Whether some geometry that should have had a shape could not make one.
    bool Degenerate() const { return _degenerate; }

    /// A point of the collider's local space in the body's frame.
    glm::vec2 Map(glm::vec2 local) const;
    /// How much the mapping stretches a local direction.
    float Stretch(glm::vec2 localDirection) const;

private:
    glm::mat4 _m;
    std::vector<std::unique_ptr<b2Shape>> _shapes;
    bool _degenerate = false;
};

}  // namespace engine
