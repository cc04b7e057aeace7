/*
 * Describes a box centred on the collider's offset; a non-finite size leaves the old one in place,
 * and an accepted one rebuilds the fixtures at once.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace engine {

void BoxCollider::SetSize(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    _size = glm::abs(size);
    Rebuild();
}

void BoxCollider::BuildShapes(ShapeBuilder& builder) const { builder.AddBox({0, 0}, _size); }

}  // namespace engine
