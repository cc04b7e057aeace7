#pragma once
// A joint that glues a body to another body or to the world.

#include "engine/physics/joint.h"

namespace engine {

/// Holds the own body's placement relative to the connected body (or the world) as it was
/// when the joint was made.
class FixedJoint : public Joint {
public:
    FixedJoint() = default;

protected:
    b2Joint* CreateNative(b2World& world, b2Body* connected, b2Body* own, glm::vec2 worldAnchor) override;
};

}  // namespace engine
