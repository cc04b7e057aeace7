#pragma once
// A rectangle collider.

#include "engine/physics/collider.h"

namespace engine {

/// A box of Size() around Offset() in the object's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    /// Width and height (default 1 x 1); a zero side gives no shape.
    glm::vec2 Size() const { return _size; }
    void SetSize(glm::vec2 size);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    friend void RegisterPhysicsTypes();
    glm::vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
