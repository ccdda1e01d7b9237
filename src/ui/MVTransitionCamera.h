#pragma once
// A camera move of an older intro: when it wakes it holds the game back (`CanStartGame` off);
// its transition eases the camera over 2 s of fixed steps to (0, 2015, -10) at size 5.
//
//   {"type": "MVTransitionCamera", "cam": "Main Camera"}

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace morvella {

class MVTransitionCamera : public engine::Component {
public:
    /// Starts the move; the arguments are not used.
    void Transition(engine::Vector3 /*target*/ = {}, float /*size*/ = 0);
    bool isRunning() const { return _running; }
    bool halfInterpolated() const { return _halfInterpolated; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void OnFinished();

    engine::Ref<engine::Camera> _cam;
    engine::AnimationCurve _camPosCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _camSizeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 _fromPosition{0, 0, 0};
    float _fromSize = 5;
    float _elapsed = 0;
    bool _running = false;
    bool _halfInterpolated = false;
};

}  // namespace morvella
