#pragma once
// Development only: the run-time switches a stage turns on once the chain is in the air, set
// when the component wakes, so a scene can show the chain without the stage's game states.

#include "engine/scene/Component.h"

namespace morvella {

class ChainInAirFlags : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    /// Resets the run-time data, then sets the switches below.
    void Awake() override;

private:
    bool _canConnectCharacter = true;
    bool _canDisconnectCharacters = true;
    bool _canAdjustPosition = true;
    bool _canChangeUnderside = true;
    bool _canAdjustTailCharacter = false;
    bool _isTrackingCameraToPlayer = true;
};

}  // namespace morvella
