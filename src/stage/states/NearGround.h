#pragma once
// Near the ground the giant face slides sideways under the head, kept within [min, max].
//
//   {"type": "NearGround", "min": -20, "max": 20}

#include "engine/core/Math.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class NearGround : public BaseGameStateObject {
public:
    void UpdateState(GameMain& gameMain) override;
    void Reflect(engine::Reflector& r) override;

    float cameraSize = 30;
    engine::Vector2 positionOffset{0, -10};
    float min = -20;
    float max = 20;
};

}  // namespace morvella
