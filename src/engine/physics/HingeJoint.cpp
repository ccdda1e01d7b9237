/*
 * Keeps limit and motor settings in degrees and hands them to a Box2D revolute joint in radians.
 * The fields outlive that joint, which the base class makes and drops: creation reads them all,
 * and each setter stores its value before passing it to the joint, if there is one. Settings can
 * therefore change while the component is disabled.
 */
#include "engine/physics/HingeJoint.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(HingeJoint);

void HingeJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r("_useLimits", _useLimits)("_lowerAngle", _lowerAngle)("_upperAngle", _upperAngle);
    r("_useMotor", _useMotor)("_motorSpeed", _motorSpeed)("_maxMotorTorque", _maxMotorTorque);
}

b2Joint* HingeJoint::CreateB2Joint(b2World& world, const Frame& frame) {
    b2RevoluteJointDef def;
    def.bodyA = frame.bodyA;
    def.bodyB = frame.bodyB;
    def.localAnchorA.Set(frame.localAnchorA.x, frame.localAnchorA.y);
    def.localAnchorB.Set(frame.localAnchorB.x, frame.localAnchorB.y);
    def.referenceAngle = frame.bodyB->GetAngle() - frame.bodyA->GetAngle();
    def.collideConnected = frame.collideConnected;
    def.enableLimit = _useLimits;
    // Reflected fields bypass SetLimits and may be in either order, while Box2D needs lower ≤
    // upper: 90 and -45 give about -0.785 and 1.571 radians.
    def.lowerAngle = std::min(_lowerAngle, _upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(_lowerAngle, _upperAngle) * kDeg2Rad;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motorSpeed * kDeg2Rad;
    def.maxMotorTorque = _maxMotorTorque;
    return world.CreateJoint(&def);
}

// Null while no joint exists. The static cast holds because CreateB2Joint makes nothing but
// revolute joints.
b2RevoluteJoint* HingeJoint::revolute() const {
    return static_cast<b2RevoluteJoint*>(b2joint());
}

void HingeJoint::set_useLimits(bool use) {
    _useLimits = use;
    if (auto* j = revolute()) j->EnableLimit(use);
}

void HingeJoint::SetLimits(float lowerDegrees, float upperDegrees) {
    _lowerAngle = std::min(lowerDegrees, upperDegrees);
    _upperAngle = std::max(lowerDegrees, upperDegrees);
    if (auto* j = revolute()) j->SetLimits(_lowerAngle * kDeg2Rad, _upperAngle * kDeg2Rad);
}

void HingeJoint::set_useMotor(bool use) {
    _useMotor = use;
    if (auto* j = revolute()) j->EnableMotor(use);
}

void HingeJoint::set_motorSpeed(float degreesPerSecond) {
    _motorSpeed = degreesPerSecond;
    if (auto* j = revolute()) j->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void HingeJoint::set_maxMotorTorque(float newtonMetres) {
    // A negative torque is stored as 0, which leaves the motor enabled but without strength.
    _maxMotorTorque = std::max(0.0f, newtonMetres);
    if (auto* j = revolute()) j->SetMaxMotorTorque(_maxMotorTorque);
}

float HingeJoint::jointAngle() const {
    auto* j = revolute();
    return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint::jointSpeed() const {
    auto* j = revolute();
    return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

}  // namespace engine
