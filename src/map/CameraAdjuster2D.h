#pragma once
// Moves the map camera it sits with: a pan velocity integrated each frame and multiplied by
// `drag` once a frame, an optional pull back inside `cameraBounds`, eased position and size
// (game time, ease-out), and a zoom about an anchor that keeps the anchor's world point in
// place on screen. Each frame: attraction, then position (a running tween places the camera
// and clears the velocity), then size. The public immediate setters stop the matching tween.
//
//   {"type": "CameraAdjuster2D", "targetCamera": ".", "cameraBounds": {"x": -20, "y": -32,
//    "width": 40, "height": 64}}

#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpVector3.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "map/BaseMapCameraAdjuster.h"

namespace morvella {

class CameraAdjuster2D : public BaseMapCameraAdjuster {
public:
    engine::Camera* GetCamera() override { return _targetCamera.get(); }
    void AddVelocity(engine::Vector3 velocity) override;
    void ClearVelocity() override { _velocity = {}; }
    void SetPosition(engine::Vector3 position) override { SetPosition(position, _positionIntrpolationTime); }
    void SetPosition(engine::Vector3 position, float seconds) override;
    void SetPositionImmediately(engine::Vector3 position) override;
    void SetCameraSize(float size) override { SetCameraSize(size, _cameraSizeIntrpolationTime); }
    void SetCameraSize(float size, float seconds) override;
    void SetCameraSize(float size, engine::Vector3 anchor) override;
    void SetCameraSizeImmediately(float size) override;
    void MakeBoundsAdjustingEnable(bool enable) override { _enableBoundsAttraction = enable; }

    engine::Vector3 velocity() const { return _velocity; }
    bool boundsAttraction() const { return _enableBoundsAttraction; }
    engine::Rect cameraBounds() const { return _cameraBounds; }
    void set_cameraBounds(engine::Rect bounds) { _cameraBounds = bounds; }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }
    bool isPositionEasing() { return _positionIntrp.NeedUpdate(); }
    bool isSizeEasing() { return _cameraSizeIntrp.NeedUpdate(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    /// Places the camera's object and clears the velocity; tweens keep running.
    void Place(engine::Vector3 position);

    engine::Ref<engine::Camera> _targetCamera;
    bool _enableBoundsAttraction = false;
    engine::Rect _cameraBounds{};
    float _attraction = 1;
    float _drag = 0.9f;
    bool _freezeZ = true;
    float _cameraSizeIntrpolationTime = 0.5f;
    float _positionIntrpolationTime = 0.5f;
    engine::Vector3 _velocity{};
    bool _headTargetPosition = false;
    engine::Vector3 _targetPosition{};
    IntrpVector3 _positionIntrp{{}, {}, IntrpType::EaseOut};
    IntrpFloat _cameraSizeIntrp{0, 0, IntrpType::EaseOut};
};

}  // namespace morvella
