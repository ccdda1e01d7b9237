/*
 * Polls one mouse button each frame and turns it into began, pressed and ended events in screen
 * pixels. Frame tests the press, then the release, then the step, so a quick click within one
 * frame sends began and ended with no pressed. `_swiping` tells whether steps are due, and
 * `_skipRelease` carries the memory of an interrupted swipe from OnDisable to the release that
 * must stay silent.
 */
#include "core/input/MouseSwipeObserver.h"

#include "core/input/WorldPointer.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella::Common::Inputs {

MV_REGISTER_COMPONENT(MouseSwipeObserver);

void MouseSwipeObserver::Reflect(engine::Reflector& r) {
    r("_targetButtonId", _targetButtonId)("_higherEventSystem", _higherEventSystem);
    r("_isViewportFilterEnable", _isViewportFilterEnable)("_viewportFilterRect", _viewportFilterRect);
}

void MouseSwipeObserver::Awake() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void MouseSwipeObserver::OnDisable() {
    // Set only when a swipe was really cut; switching off while idle leaves the next release to be
    // published.
    if (_swiping) _skipRelease = true;
    _swiping = false;
}

void MouseSwipeObserver::Frame() {
    if (!isActiveAndEnabled()) return;
    const bool down = engine::Input::GetMouseButtonDown(_targetButtonId);
    const bool up = engine::Input::GetMouseButtonUp(_targetButtonId);
    // The cut swipe's button came up while this was off: later releases count again.
    if (_skipRelease && !up && !engine::Input::GetMouseButton(_targetButtonId)) _skipRelease = false;

    const engine::Vector2 mouse = WorldPointer::MouseScreen();
    // The predicate comes before the button test, so it is called in every enabled frame and not
    // just at presses; it should be cheap and free of side effects.
    if ((!_predicate || _predicate()) &&
        (!_isViewportFilterEnable || InViewport(_viewportFilterRect, mouse)) && down) {
        engine::EventSystem* system = _higherEventSystem.get();
        // No event system means that no interface can block the press.
        if (!system || !system->IsPointerOverGameObject()) {
            _startPosition = _prevPosition = _currentPosition = mouse;
            _swiping = true;
            // If the old button hold ended while this was off and a new press arrives in the first
            // frame back, the mark is still set and would swallow the new swipe's end.
            _skipRelease = false;
            _began.OnNext(Data());
        }
    }
    if (up) {
        // Copied before clearing, since the mark silences one release only.
        const bool skip = _skipRelease;
        _skipRelease = false;
        _swiping = false;
        if (!skip) {
            Advance();
            _ended.OnNext(Data());
        }
        return;
    }
    if (!_swiping) return;
    Advance();
    _pressed.OnNext(Data());
}

void MouseSwipeObserver::Advance() {
    _prevPosition = _currentPosition;
    _currentPosition = WorldPointer::MouseScreen();
}

}  // namespace morvella::Common::Inputs
