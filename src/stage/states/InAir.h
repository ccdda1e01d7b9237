#pragma once
// The chain falls freely: every control and joining flag on, the camera follows and widens,
// the speed lines show and the stage music starts.
//
//   {"type": "InAir", "cameraSize": 10, "timeOfChangingCameraSize": 4, "cameraBaseY": 0.5}

#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class InAir : public BaseGameStateObject {
public:
    void OnEnter(GameMain& gameMain) override;
    void Reflect(engine::Reflector& r) override;

    float cameraSize = 10;
    float timeOfChangingCameraSize = 4;
    float cameraBaseY = 0.5f;
    float forcePowerAtStarting = 1000;
};

}  // namespace morvella
