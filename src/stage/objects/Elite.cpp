#include "stage/objects/Elite.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(Elite);

void Elite::Reflect(engine::Reflector& r) {
    r("_entireTransform", _entireTransform);
    r("eliteAnimator", eliteAnimator);
    r("mouthFloatName", mouthFloatName);
}

void Elite::MakeMouthFloat(float v) {
    if (engine::Animator* animator = eliteAnimator.get()) animator->SetFloat(mouthFloatName, v);
}

engine::Routine Elite::ControlMouthClosingWithCurve(engine::AnimationCurve curve) {
    const float last = curve.length() > 0 ? curve.keys().back().time : 0.0f;
    float t = 0;
    while (t <= last) {
        MakeMouthFloat(curve.Evaluate(t));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

}  // namespace morvella
