#pragma once
// Past the city sky line: the camera widens once more and joining characters no longer
// change its size.
//
//   {"type": "CitySky", "cameraSize": 30, "cameraAdjustmentTime": 4}

#include "engine/core/Math.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class CitySky : public BaseGameStateObject {
public:
    void OnEnter(GameMain& gameMain) override;
    void Reflect(engine::Reflector& r) override;

    float cameraSize = 30;
    engine::Vector3 positionOffset{0, -10, 0};
    float cameraAdjustmentTime = 4;
};

}  // namespace morvella
