#pragma once
// The particle effect shown under the finger while the player steers, if the player's option
// allows it. Hide() stops the emission and lets the particles play out; the object then
// deactivates itself. It can scale with the camera's orthographic size through a curve.
//
//   {"type": "TouchEffect", "_enableScalingWithCameraSize": true,
//    "_scalingCurve": {"range": {"min": 5, "max": 15}, "curve": {"keys": [[0, 1], [1, 2]]}}}

#include "core/input/BaseTouchEffect.h"
#include "core/settings/CurveRangeMap.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace morvella::Levels::TouchEffects {

class TouchEffect : public BaseTouchEffect {
public:
    /// Shows (and emits) only while PlayerSaveData::enableTouchEffect is on.
    void Show() override;
    /// Stops emitting; the object hides once its last particle has gone.
    void Hide() override;

    void Reflect(engine::Reflector& r) override {
        r("_enableScalingWithCameraSize", _enableScalingWithCameraSize)("_targetCamera", _targetCamera)(
            "_scalingCurve", _scalingCurve)("_ps", _ps);
    }

protected:
    void Start() override { SetUp(); }
    void Update() override;

private:
    /// The main camera and the object's own particle system where none is set.
    void SetUp();
    bool emitting() const { return _ps && _ps->emission().enabled; }

    bool _enableScalingWithCameraSize = false;
    engine::Ref<engine::Camera> _targetCamera;
    CurveRangeMap _scalingCurve;
    engine::Ref<engine::ParticleSystem> _ps;
};

}  // namespace morvella::Levels::TouchEffects
