/*
 * Stores the new points unchecked, then rebuilds, so the shape builder gets them just as given.
 */
#include "engine/physics/polygon_collider.h"

#include "engine/physics/shape_builder.h"

namespace engine {

void PolygonCollider::SetPoints(std::vector<glm::vec2> points) {
    _points = std::move(points);
    Rebuild();
}

void PolygonCollider::BuildShapes(ShapeBuilder& builder) const { builder.AddPolygon(_points); }

}  // namespace engine
