#pragma once
// A capsule collider: a rectangle with round ends, the usual shape of a limb.

#include "engine/physics/collider.h"

namespace engine {

/// Which local axis a capsule runs along.
enum class CapsuleDirection {
    Horizontal = 0,
    Vertical = 1,
};

/// A capsule of total length Height() (ends included) and Radius() around Offset().
/// A height of at most twice the radius gives a circle.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;

    /// Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Default 2.
    float Height() const { return _height; }
    void SetHeight(float height);
    /// Default Vertical.
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    friend void RegisterPhysicsTypes();
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Vertical;
};

}  // namespace engine
