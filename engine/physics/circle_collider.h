#pragma once
// A circle collider (the plane's sphere).

#include "engine/physics/collider.h"

namespace engine {

/// A circle of Radius() around Offset(); a non-uniform scale takes its larger axis.
class CircleCollider : public Collider {
public:
    CircleCollider() = default;

    /// Default 0.5; zero gives no shape.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// The radius in world units, after the object's scale.
    float WorldRadius() const;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    friend void RegisterPhysicsTypes();
    float _radius = 0.5f;
};

}  // namespace engine
