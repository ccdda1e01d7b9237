/*
 * Turns swipes and zoom gestures into calls on the camera adjuster and keeps the current zoom
 * level. Levels run from 0 to 1 and map linearly onto `_cameraSizeRange`: this class works in
 * levels, the adjuster in camera sizes. Awake wires the touch sources, and
 * UseStandaloneInputObserver changes over to mouse and scroll. Gestures obey `_isControllable`,
 * while the direct camera setters ignore it. Each level set here is also published to the
 * subscribers.
 */
#include "map/MapCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

template <class T>
void Enable(const engine::Ref<T>& component, bool enabled) {
    // An unset ref is skipped, so a scene may leave out input sources.
    if (T* c = component.get()) c->set_enabled(enabled);
}

}  // namespace

MV_REGISTER_COMPONENT(MapCameraController);

void MapCameraController::Reflect(engine::Reflector& r) {
    r("cameraAdjuster", _cameraAdjuster)("moveFactor", _moveFactor)("zoomFactor", _zoomFactor)(
        "zoomInverse", _zoomInverse)("initAdjusting", _initAdjusting)("initZoomLevel", _initZoomLevel)(
        "cameraSizeRange", _cameraSizeRange)("standaloneSwipeEventProvider", _standaloneSwipeEventProvider)(
        "standaloneZoomEventProvider", _standaloneZoomEventProvider)(
        "mobileSwipeObserver", _mobileSwipeObserver)("mobileZoomEventProvider", _mobileZoomEventProvider)(
        "isControllable", _isControllable);
}

void MapCameraController::Awake() {
    BaseMapCameraController::Awake();
    // The standalone pair stays off until UseStandaloneInputObserver turns it on.
    Enable(_standaloneSwipeEventProvider, false);
    Enable(_standaloneZoomEventProvider, false);
    Enable(_mobileSwipeObserver, false);
    Enable(_mobileZoomEventProvider, false);
    Enable(_mobileSwipeObserver, true);
    Enable(_mobileZoomEventProvider, true);
    if (TouchSwipeObserver* swipe = _mobileSwipeObserver.get())
        swipe->Swipe().Subscribe([this](const SwipeEventData& d) { Swipe(d); }).AddTo(this);
    // The lambdas hold a bare `this`, so AddTo ties the subscriptions to this component's life.
    if (PinchZoomEventProvider* pinch = _mobileZoomEventProvider.get())
        pinch->zoom().Subscribe([this](const ZoomEventData& d) { Zoom(d); }).AddTo(this);
    // At wake rather than start, so a direction's first-frame placement comes after it
    // whatever the start order.
    if (_cameraAdjuster && _initAdjusting) {
        _currentZoomLevel = _initZoomLevel;
        // The adjuster may ease to this size, but subscribers get the final level at once.
        _cameraAdjuster->SetCameraSize(ConvertCameraSize(_currentZoomLevel));
        Publish(_currentZoomLevel);
    }
}

// Call it once at most: each call subscribes again, and a second would apply every swipe and zoom
// twice.
void MapCameraController::UseStandaloneInputObserver() {
    Enable(_mobileSwipeObserver, false);
    Enable(_mobileZoomEventProvider, false);
    Enable(_standaloneSwipeEventProvider, true);
    Enable(_standaloneZoomEventProvider, true);
    if (MouseSwipeEventProvider* swipe = _standaloneSwipeEventProvider.get())
        swipe->Swipe().Subscribe([this](const SwipeEventData& d) { Swipe(d); }).AddTo(this);
    if (ScrollZoomEventProvider* zoom = _standaloneZoomEventProvider.get())
        zoom->zoom().Subscribe([this](const ZoomEventData& d) { Zoom(d); }).AddTo(this);
}

void MapCameraController::Publish(float level) {
    _zoomLevelSubject.OnNext(level);
}

float MapCameraController::ConvertCameraSize(float zoomLevel) {
    // A range of 5 to 15 turns level 0.25 into size 7.5; levels outside 0 to 1 give the nearer
    // end.
    return _cameraSizeRange.min() + (_cameraSizeRange.max() - _cameraSizeRange.min()) * Clamp01(zoomLevel);
}

float MapCameraController::ConvertZoomLevel(float cameraSize) {
    const float range = _cameraSizeRange.max() - _cameraSizeRange.min();
    // A range of no width has no inverse and would divide by zero. Otherwise this undoes
    // ConvertCameraSize: 7.5 in a range of 5 to 15 gives 0.25.
    if (range == 0) return 0;
    return Clamp01((cameraSize - _cameraSizeRange.min()) / range);
}

float MapCameraController::ClampCameraSize(float cameraSize) {
    // std::clamp needs its low bound first, and the range may be given reversed.
    const float lo = std::min(_cameraSizeRange.min(), _cameraSizeRange.max());
    const float hi = std::max(_cameraSizeRange.min(), _cameraSizeRange.max());
    return std::clamp(cameraSize, lo, hi);
}

void MapCameraController::Swipe(const SwipeEventData& data) {
    BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get();
    if (!_isControllable || !adjuster) return;
    // The camera goes against the swipe so that the map follows the finger: from x 100 to 110 with
    // a move factor of 0.5 adds -5 to the x velocity.
    const engine::Vector2 d = data.Current - data.Prev;
    adjuster->AddVelocity({-d.x * _moveFactor, -d.y * _moveFactor, 0});
}

void MapCameraController::Zoom(const ZoomEventData& data) {
    if (!_isControllable) return;
    const float sign = _zoomInverse ? -1.0f : 1.0f;
    // From level 0.5 with a factor of 0.1, a zoom of 2 leads to 0.7, or to 0.3 when inverted.
    const float next = Clamp01(_currentZoomLevel + _zoomFactor * (data.zoom * sign));
    BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get();
    // Ends here when the level barely changes, as when zooming on past either end. The negated
    // comparison also turns away a NaN level, for which a plain `<=` would be false.
    if (!(std::fabs(next - _currentZoomLevel) > 0.0001f) || !adjuster) return;
    // The adjuster combines the anchor with the camera's world position, so the event has to carry
    // world coordinates.
    adjuster->SetCameraSize(ConvertCameraSize(next), engine::Vector3{data.position.x, data.position.y, 0});
    // Leftover swipe speed would carry the view off the anchor.
    adjuster->ClearVelocity();
    _currentZoomLevel = next;
    Publish(next);
}

void MapCameraController::SetCameraPosition(engine::Vector3 position) {
    if (BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get()) adjuster->SetPosition(position);
}

void MapCameraController::SetCamearZoomLevelImmediate(float zoomLevel) {
    BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get();
    // Without an adjuster the level stays as it was and nothing is published, so subscribers do
    // not hear of a zoom that did not happen.
    if (!adjuster) return;
    const float z = Clamp01(zoomLevel);
    adjuster->SetCameraSizeImmediately(ConvertCameraSize(z));
    _currentZoomLevel = z;
    Publish(z);
}

void MapCameraController::SetParametersImmediately(engine::Vector3 position, float zoomLevel) {
    BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get();
    if (!adjuster) return;
    const float z = Clamp01(zoomLevel);
    adjuster->SetPositionImmediately(position);
    adjuster->SetCameraSizeImmediately(ConvertCameraSize(z));
    _currentZoomLevel = z;
    Publish(z);
}

// Moves the level in a straight line from the current one over `time` seconds, one step a frame,
// about the anchor. With a time of 0 or less it ends without applying the level; the immediate
// setters are the ones for a jump.
engine::Routine MapCameraController::SetCameraZoomLevel(float zoomLevel, engine::Vector3 anchor, float time) {
    if (time <= 0 || !_cameraAdjuster) co_return;
    const float from = _currentZoomLevel;
    const float to = zoomLevel;
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime();
        // Time is added before the step and the fraction stops at 1, so the last step lands on the
        // target: with a time of 1 and frames of 0.4 the fractions are 0.4, 0.8 and 1.
        const float level = from + (to - from) * std::min(elapsed / time, 1.0f);
        // Fetched anew each frame because the adjuster may go away during the wait; the level
        // still runs on and is published.
        if (BaseMapCameraAdjuster* adjuster = _cameraAdjuster.get())
            adjuster->SetCameraSize(ConvertCameraSize(level), anchor);
        _currentZoomLevel = level;
        Publish(level);
        co_await engine::NextFrame{};
    }
}

}  // namespace morvella
