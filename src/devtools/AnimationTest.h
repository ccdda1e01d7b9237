#pragma once
// A tester left from development: sets the engine's time scale when its object is enabled;
// its clip's event calls OnAnimationEvent, which logs "yey!".
//
//   {"type": "AnimationTest", "timeScale": 0.5}

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class AnimationTest : public engine::Component {
public:
    void OnAnimationEvent();
    void Reflect(engine::Reflector& r) override { r("timeScale", _timeScale); }

protected:
    void OnEnable() override;

private:
    float _timeScale = 1;
};

}  // namespace morvella
