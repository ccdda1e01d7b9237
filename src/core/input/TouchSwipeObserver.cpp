/*
 * Runs Frame in every update as a two-state machine around `_swiping`. Idle, it waits for a lone
 * new touch; swiping, it publishes one step a frame until the touch count is no longer one. Each
 * step moves the current point into the previous one before reading the new.
 */
#include "core/input/TouchSwipeObserver.h"

#include "core/input/WorldPointer.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella {

MV_REGISTER_COMPONENT(TouchSwipeObserver);

void TouchSwipeObserver::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("_higherEventSystem", _higherEventSystem);
}

void TouchSwipeObserver::Start() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void TouchSwipeObserver::Frame() {
    if (!isActiveAndEnabled()) return;
    const int count = engine::Input::touchCount();
    if (!_swiping && count == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        engine::EventSystem* system = _higherEventSystem.get();
        if (touch.phase == engine::TouchPhase::Began && (!system || !system->currentSelectedGameObject())) {
            // Sets the current point too, because this same frame goes on to publish the first
            // step, whose Prev must be the start.
            _startPosition = _currentPosition = WorldPointer::RayOrigin(_targetCamera.get(), touch.position);
            _swiping = true;
            _startSwipe.OnNext(_startPosition);
        }
    }
    if (_swiping && count != 1) {
        _deltaTime = engine::Time::deltaTime();
        _swiping = false;
        // Reuses the last stored points, since with a count of 0 there is no touch to read.
        _endSwipe.OnNext({_startPosition, _currentPosition, _prevPosition, _deltaTime});
        return;
    }
    if (!_swiping) return;
    _prevPosition = _currentPosition;
    _currentPosition = WorldPointer::RayOrigin(_targetCamera.get(), engine::Input::GetTouch(0).position);
    _deltaTime = engine::Time::deltaTime();
    _swipe.OnNext({_startPosition, _currentPosition, _prevPosition, _deltaTime});
}

}  // namespace morvella
