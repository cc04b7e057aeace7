#pragma once
// A convex polygon collider.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A convex polygon through Points() (local space, around Offset()). Concave point sets
/// use their convex hull; hulls of more than 8 corners are simplified to the 8 that keep
/// the most area; a hull without area gives no shape and one warning.
class PolygonCollider : public Collider {
public:
    PolygonCollider() = default;

    /// Default: the unit square.
    const std::vector<glm::vec2>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    friend void RegisterPhysicsTypes();
    std::vector<glm::vec2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
