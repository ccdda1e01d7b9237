/*
 * Keeps the wanted position and size in two tweens, and each eased setter restarts its tween from
 * that tween's current value, not from the camera. Awake gives both their initial values, so it
 * has to come before the setters. The immediate size skips the tweens and goes straight to the
 * camera.
 */
#include "map/MapCameraAdjuster.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapCameraAdjuster);

void MapCameraAdjuster::Reflect(engine::Reflector& r) {
    r("TargetCamera", _targetCamera)("InitPosition", _initPosition)("InitCameraSize", _initCameraSize)(
        "cameraBounds", _cameraBounds)("Friction", _friction)("positionIntrpDelay", _positionIntrpDelay)(
        "positionIntrpCurve", _positionIntrpCurve)("ZoomIntrpDelay", _zoomIntrpDelay)("enableAdjusting",
                                                                                      _enableAdjusting);
}

void MapCameraAdjuster::Awake() {
    BaseMapCameraAdjuster::Awake();
    _velocity = {};
    // Equal ends let the tween rest at the initial position until a setter gives it a target.
    _positionIntrp.SetFromAndTo(_initPosition, _initPosition);
    _positionIntrp.SetDelay(_positionIntrpDelay);
    // The lambda gets its own copy of the curve, so it does not depend on this component's
    // lifetime. It takes the start b and the change d: from 2 with a change of 4, a curve value of
    // 0.5 gives 4.
    const engine::AnimationCurve curve = _positionIntrpCurve;
    _positionIntrp.set_proc([curve](float b, float d, float t) { return b + d * curve.Evaluate(t); });
    _positionIntrp.Interpolate();
    _sizeIntrp.SetFromAndTo(_initCameraSize, _initCameraSize);
    _sizeIntrp.SetDelay(_zoomIntrpDelay);
    _sizeIntrp.Interpolate();
}

void MapCameraAdjuster::SetPosition(engine::Vector3 position) {
    _positionIntrp.SetFromAndTo(_positionIntrp.value(), position);
    _positionIntrp.SetDelay(_positionIntrpDelay);
    _positionIntrp.Interpolate();
}

void MapCameraAdjuster::SetCameraSize(float size) {
    _sizeIntrp.SetFromAndTo(_sizeIntrp.value(), size);
    _sizeIntrp.SetDelay(_zoomIntrpDelay);
    _sizeIntrp.Interpolate();
}

void MapCameraAdjuster::SetCameraSize(float size, engine::Vector3 anchor) {
    // Both are read before the setters restart the tweens, since the formula needs the view from
    // before the zoom.
    const float s = _sizeIntrp.value();
    const engine::Vector3 p = _positionIntrp.value();
    SetCameraSize(size);
    // Zooming out moves away from the anchor: from x 0 with the anchor at 4, size 10 to 20 gives x
    // -4. A size of 0 would divide by zero, so then only the size changes.
    if (s != 0) SetPosition(p + (anchor - p) * (1 - size / s));
}

void MapCameraAdjuster::SetCameraSizeImmediately(float size) {
    if (engine::Camera* camera = _targetCamera.get()) camera->set_orthographicSize(size);
}

}  // namespace morvella
