/*
 * Welds two bodies through Box2D, using the anchors and bodies that the base class has prepared in
 * the frame.
 */
#include "engine/physics/FixedJoint.h"

#include <box2d/box2d.h>

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(FixedJoint);

b2Joint* FixedJoint::CreateB2Joint(b2World& world, const Frame& frame) {
    b2WeldJointDef def;
    def.bodyA = frame.bodyA;
    def.bodyB = frame.bodyB;
    def.localAnchorA.Set(frame.localAnchorA.x, frame.localAnchorA.y);
    def.localAnchorB.Set(frame.localAnchorB.x, frame.localAnchorB.y);
    // The present angle difference becomes the rest angle: bodies at 0.5 and 0.2 radians are held
    // at -0.3.
    def.referenceAngle = frame.bodyB->GetAngle() - frame.bodyA->GetAngle();
    def.collideConnected = frame.collideConnected;
    return world.CreateJoint(&def);
}

}  // namespace engine
