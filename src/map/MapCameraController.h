#pragma once
// The map camera's controller: one-finger drags add pan velocity to the adjuster, pinches zoom
// about their anchor, and the rest of the map places the camera at once or over time. The
// zoom level (0 closest, 1 farthest) maps to sizes `cameraSizeRange` (10 to 30) and is
// published on every change. The touch sources are the ones in use; the mouse ones stay off.
//
//   {"type": "MapCameraController", "cameraAdjuster": "Main Camera",
//    "mobileSwipeObserver": "Input", "mobileZoomEventProvider": "Input",
//    "standaloneSwipeEventProvider": "Input", "standaloneZoomEventProvider": "Input"}

#include "core/helpers/MinMax.h"
#include "core/input/MouseSwipeEventProvider.h"
#include "core/input/PinchZoomEventProvider.h"
#include "core/input/ScrollZoomEventProvider.h"
#include "core/input/SwipeEventData.h"
#include "core/input/TouchSwipeObserver.h"
#include "core/input/ZoomEventData.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "map/BaseMapCameraAdjuster.h"
#include "map/BaseMapCameraController.h"

namespace morvella {

class MapCameraController : public BaseMapCameraController {
public:
    BaseMapCameraAdjuster* cameraAdjuster() const { return _cameraAdjuster.get(); }
    void set_cameraAdjuster(BaseMapCameraAdjuster* adjuster) { _cameraAdjuster = adjuster; }

    void SetControllable(bool controllable) override { _isControllable = controllable; }
    bool isControllable() const { return _isControllable; }
    engine::Observable<float> GetZoomLevelObservable() override { return _zoomLevelSubject.AsObservable(); }
    float GetZoomLevel() override { return _currentZoomLevel; }
    float ConvertZoomLevel(float cameraSize) override;
    float ConvertCameraSize(float zoomLevel) override;
    float ClampCameraSize(float cameraSize) override;
    void SetCameraPosition(engine::Vector3 position) override;
    void SetCamearZoomLevelImmediate(float zoomLevel) override;
    void SetParametersImmediately(engine::Vector3 position, float zoomLevel) override;
    /// Linear in the level, frame by frame, whether or not the player has control.
    engine::Routine SetCameraZoomLevel(float zoomLevel, engine::Vector3 anchor, float time) override;

    /// One frame of a one-finger drag, in world units.
    void Swipe(const SwipeEventData& data);
    /// One frame of a pinch.
    void Zoom(const ZoomEventData& data);
    /// The mouse sources instead of the touch ones; nothing calls it.
    void UseStandaloneInputObserver();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void Publish(float level);

    engine::Ref<BaseMapCameraAdjuster> _cameraAdjuster;
    float _moveFactor = 2;
    float _zoomFactor = 1;
    bool _zoomInverse = true;
    bool _initAdjusting = true;
    float _initZoomLevel = 1;
    MinMax _cameraSizeRange{10, 30};
    engine::Ref<MouseSwipeEventProvider> _standaloneSwipeEventProvider;
    engine::Ref<ScrollZoomEventProvider> _standaloneZoomEventProvider;
    engine::Ref<TouchSwipeObserver> _mobileSwipeObserver;
    engine::Ref<PinchZoomEventProvider> _mobileZoomEventProvider;
    float _currentZoomLevel = 0;
    engine::Subject<float> _zoomLevelSubject;
    bool _isControllable = true;
};

}  // namespace morvella
