#pragma once
// The older map camera adjuster: it keeps targets (eased position and size, velocity,
// bounds) but has no step of its own, so only an immediate size reaches the camera.
//
//   {"type": "MapCameraAdjuster", "TargetCamera": ".", "InitCameraSize": 10}

#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpVector3.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "map/BaseMapCameraAdjuster.h"

namespace morvella {

class MapCameraAdjuster : public BaseMapCameraAdjuster {
public:
    engine::Camera* GetCamera() override { return _targetCamera.get(); }
    void AddVelocity(engine::Vector3 velocity) override { _velocity = _velocity + velocity; }
    void SetPosition(engine::Vector3 position) override;
    void SetPositionImmediately(engine::Vector3 /*position*/) override {}
    void SetCameraSize(float size) override;
    void SetCameraSize(float size, engine::Vector3 anchor) override;
    void SetCameraSizeImmediately(float size) override;
    void MakeBoundsAdjustingEnable(bool enable) override { _enableAdjusting = enable; }
    float GetPositionIntrpDelay() override { return _positionIntrpDelay; }
    void SetPositionIntrpDelay(float delay) override { _positionIntrpDelay = delay; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    engine::Vector3 _initPosition{};
    float _initCameraSize = 10;
    engine::Rect _cameraBounds{};
    float _friction = 10;
    float _positionIntrpDelay = 0.2f;
    engine::AnimationCurve _positionIntrpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _zoomIntrpDelay = 0.2f;
    IntrpVector3 _positionIntrp;
    IntrpFloat _sizeIntrp;
    engine::Vector3 _velocity{};
    bool _enableAdjusting = true;
};

}  // namespace morvella
