/*
 * Builds a capsule from a total height, a radius and an axis, falling back to a circle when the
 * height leaves no straight part. Accepted setter values rebuild the fixtures immediately.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _radius = std::fabs(radius);
    Rebuild();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    _height = std::fabs(height);
    Rebuild();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    Rebuild();
}

void CapsuleCollider::BuildShapes(ShapeBuilder& builder) const {
    // Distance from the middle to each end's centre. The defaults give 2 x 0.5 - 0.5 = 0.5, so the
    // round ends reach 1 either way; height 1 with radius 0.5 gives 0 and takes the circle.
    float half = std::fabs(_height) * 0.5f - std::fabs(_radius);
    if (half <= 0) {
        builder.AddCircle({0, 0}, _radius);
        return;
    }
    glm::vec2 axis = _direction == CapsuleDirection::Horizontal ? glm::vec2(half, 0) : glm::vec2(0, half);
    builder.AddCapsule(-axis, axis, _radius);
}

}  // namespace engine
