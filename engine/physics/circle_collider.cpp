/*
 * Describes a circle by its radius, rebuilding the fixtures on each finite change, and reports
 * that radius in world units.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/shape_builder.h"

namespace engine {

void CircleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _radius = std::fabs(radius);
    Rebuild();
}

float CircleCollider::WorldRadius() const {
    // Mirrored scales count by magnitude and z is ignored: radius 0.5 under scale (-3, 2, 9) gives
    // 1.5.
    glm::vec3 s = glm::abs(GetTransform().LossyScale());
    return _radius * std::max(s.x, s.y);
}

void CircleCollider::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle({0, 0}, _radius); }

}  // namespace engine
