/*
 * Hands a polyline, open or closed, to the shape builder as one chain; both setters store their
 * value, then call Rebuild().
 */
#include "engine/physics/edge_collider.h"

#include "engine/physics/shape_builder.h"

namespace engine {

void EdgeCollider::SetPoints(std::vector<glm::vec2> points) {
    _points = std::move(points);
    Rebuild();
}

void EdgeCollider::SetLoop(bool loop) {
    _loop = loop;
    Rebuild();
}

void EdgeCollider::BuildShapes(ShapeBuilder& builder) const { builder.AddChain(_points, _loop); }

}  // namespace engine
