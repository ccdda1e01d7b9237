#pragma once
// The chain head's controller as the gestures and the level objects see it: steering left or
// right (gently for a held finger, powerfully for a swipe), thrusts, and whether a flick
// boost is running. The stage's controller is MVLegacyCharacterMotor.

#include "engine/scene/Component.h"

namespace morvella {

class MVControllerBase : public engine::Component {
public:
    /// True while a flick boost runs; obstacles and hoops read it.
    virtual bool isBoost() const = 0;
    virtual void MoveRight() = 0;
    virtual void MoveRightPowerfully() = 0;
    virtual void MoveLeft() = 0;
    virtual void MoveLeftPowerfully() = 0;
    virtual void ThrustLeft() = 0;
    virtual void ThrustRight() = 0;
    virtual void ThrustDown() = 0;
};

}  // namespace morvella
