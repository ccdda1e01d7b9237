#pragma once
// Development only: the run-time switches that let the player steer and boost the chain and
// let the head fall at the speed of its length, set when the component wakes. It stands after
// the scene's ChainInAirFlags, which resets the run-time data first.

#include "engine/scene/Component.h"

namespace morvella {

class ChainControlFlags : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    bool _canControlPlayer = true;
    bool _canAdjustFallingVelocity = true;
};

}  // namespace morvella
