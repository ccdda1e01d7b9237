#pragma once
// A hinge: the two bodies share the anchor point and turn freely about it, within limits and
// driven by a motor when those are on. Angles are the connected body's turn relative to the own
// body, counted from their relative rotation when the joint was made.

#include "engine/physics/Joint.h"

class b2RevoluteJoint;

namespace engine {

class HingeJoint : public Joint {
public:
    bool useLimits() const { return _useLimits; }
    void set_useLimits(bool use);
    /// Degrees, lower ≤ upper.
    float lowerAngle() const { return _lowerAngle; }
    float upperAngle() const { return _upperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);
    bool useMotor() const { return _useMotor; }
    void set_useMotor(bool use);
    /// Degrees per second the motor drives the joint angle at.
    float motorSpeed() const { return _motorSpeed; }
    void set_motorSpeed(float degreesPerSecond);
    /// Newton-metres the motor may use.
    float maxMotorTorque() const { return _maxMotorTorque; }
    void set_maxMotorTorque(float newtonMetres);

    /// Current joint angle, degrees (0 while the joint does not exist).
    float jointAngle() const;
    /// Degrees per second.
    float jointSpeed() const;

    void Reflect(Reflector& r) override;

protected:
    b2Joint* CreateB2Joint(b2World& world, const Frame& frame) override;

private:
    b2RevoluteJoint* revolute() const;

    bool _useLimits = false;
    float _lowerAngle = 0;
    float _upperAngle = 359;
    bool _useMotor = false;
    float _motorSpeed = 0;
    float _maxMotorTorque = 10000;
};

}  // namespace engine
