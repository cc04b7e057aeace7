#pragma once
// A chain of edges: level ground made from a polyline or an outline.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// Edges through Points() (local space, around Offset()). An open chain is solid from
/// both sides; a loop is the outline of a solid and pushes out of it. Edges have no area,
/// so they give a body no mass: use them for static ground. Points closer than 5 mm to
/// the previous one are dropped; fewer than 2 (3 for a loop) give no shape.
class EdgeCollider : public Collider {
public:
    EdgeCollider() = default;

    const std::vector<glm::vec2>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec2> points);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    friend void RegisterPhysicsTypes();
    std::vector<glm::vec2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool _loop = false;
};

}  // namespace engine
