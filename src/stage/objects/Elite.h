#pragma once
// The giant face at the bottom of the stage; the stage reaches its whole root, which follows
// the head sideways near the ground. The face that woke last is `instance`.
//
//   {"type": "Elite", "_entireTransform": "Face"}

#include "engine/animation/AnimationCurve.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
}

namespace morvella {

class Elite : public engine::Component {
public:
    static Elite* instance() { return _instance.get(); }
    /// Null when the scene sets none.
    engine::Transform* entireTransform() const { return _entireTransform.get(); }
    /// Glasses damage level, 0 untouched, 4 broken.
    int currentGlassesLevel() const { return _currentGlassesLevel; }
    /// Wig hits counted.
    int wigLevel() const { return _wigLevel; }

    /// Drives the mouth along `curve` in scaled time until its last key, then ends. Start it on
    /// this face (`StartRoutine`) and wait on the handle.
    engine::Routine ControlMouthClosingWithCurve(engine::AnimationCurve curve);
    /// Writes `v` to the mouth's animator float.
    void MakeMouthFloat(float v);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { _instance.Reset(this); }

private:
    static inline engine::Ref<Elite> _instance;
    engine::Ref<engine::Transform> _entireTransform;
    engine::Ref<engine::Animator> eliteAnimator;
    std::string mouthFloatName = "Mouth";
    int _currentGlassesLevel = 0;
    int _wigLevel = 0;
};

}  // namespace morvella
