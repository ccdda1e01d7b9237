#pragma once
// The older speed lines: each frame the particle count and the simulation speed follow the
// chain's fall (|v.y * dt * deltaTimeCoef| * particleCoef, rounded half to even) and the
// lines turn along its direction. Registered as "Refine1.SpeedLineEffect".
//
//   {"type": "Refine1.SpeedLineEffect", "deltaTimeCoef": 1, "particleCoef": 2}

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella::Refine1 {

class SpeedLineEffect : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

    float deltaTimeCoef = 1;
    float particleCoef = 1;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> sys;
};

}  // namespace morvella::Refine1
