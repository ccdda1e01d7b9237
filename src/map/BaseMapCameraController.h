#pragma once
// The map camera's controller as the rest of the map sees it: the zoom level (0 closest, 1
// farthest) and its stream, conversions between level and orthographic size, immediate and
// timed placements, and the player's control on or off. The base does nothing and answers
// none (-1 for the conversions); the scene places the real controller.

#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/streams/Observable.h"

namespace engine {
class Camera;
}

namespace morvella {

class BaseMapCameraController : public Global::Singleton<BaseMapCameraController> {
public:
    virtual engine::Camera* GetTargetCamera() { return nullptr; }
    virtual void SetControllable(bool /*controllable*/) {}
    /// Every new zoom level; pins and zoom-scaled objects follow it.
    virtual engine::Observable<float> GetZoomLevelObservable() { return {}; }
    virtual float GetZoomLevel() { return 0; }
    /// The zoom level of an orthographic size.
    virtual float ConvertZoomLevel(float /*cameraSize*/) { return -1; }
    /// The orthographic size of a zoom level.
    virtual float ConvertCameraSize(float /*zoomLevel*/) { return -1; }
    /// A size kept within the camera's range.
    virtual float ClampCameraSize(float /*cameraSize*/) { return -1; }
    virtual void SetCameraPosition(engine::Vector3 /*position*/) {}
    virtual void SetCamearZoomLevelImmediate(float /*zoomLevel*/) {}
    virtual void SetParametersImmediately(engine::Vector3 /*position*/, float /*zoomLevel*/) {}
    /// Zooms to `zoomLevel` about `anchor` over `time` seconds of game time.
    virtual engine::Routine SetCameraZoomLevel(float zoomLevel, engine::Vector3 anchor, float time);
};

}  // namespace morvella
