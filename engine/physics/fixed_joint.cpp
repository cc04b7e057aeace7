/*
 * Welds the own body to the connected one at the anchor, with their placement at creation as the
 * rest.
 */
#include "engine/physics/fixed_joint.h"

#include "engine/physics/physics_state.h"

namespace engine {

b2Joint* FixedJoint::CreateNative(b2World& world, b2Body* connected, b2Body* own, glm::vec2 worldAnchor) {
    b2WeldJointDef def;
    def.Initialize(connected, own, ToB2(worldAnchor));
    def.collideConnected = EnableCollision();
    return world.CreateJoint(&def);
}

}  // namespace engine
