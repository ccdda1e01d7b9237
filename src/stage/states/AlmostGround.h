#pragma once
// Almost at the face: what is off the screen goes, the camera stops following and the run
// slows down for the level's slow-motion time (real time, standing still while paused), then
// the chain drops into the mouth.
//
//   {"type": "AlmostGround", "slowmotionTime": 1, "timeScaleAtSlowmotion": 0.1}

#include "engine/routines/Routine.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class AlmostGround : public BaseGameStateObject {
public:
    void OnEnter(GameMain& gameMain) override;
    void Reflect(engine::Reflector& r) override;

    float slowmotionTime = 1;
    float timeScaleAtSlowmotion = 0.1f;
    float addingForceToEntire = 1;
    float eatenTime = 5;
    int characterNumInsideMouth = 0;

private:
    static engine::Routine Slowmotion(const engine::Ref<GameMain>& gameMain, float slowmotionSeconds,
                                      float timeScale);
};

}  // namespace morvella
