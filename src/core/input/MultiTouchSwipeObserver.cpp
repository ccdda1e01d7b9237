/*
 * Follows one finger at a time and publishes its swipe in screen pixels. While `_targetFingerID`
 * is -1, Frame looks for a new unclaimed touch; once it holds an id, the same call goes on to test
 * for the end or send a step, so began is normally followed by pressed in the same frame. The
 * claim in MultiTouchInput and `_targetFingerID` are set and cleared together, which LetGo ensures
 * on every way out.
 */
#include "core/input/MultiTouchSwipeObserver.h"

#include "core/input/MultiTouchInput.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella::Common::Inputs {

MV_REGISTER_COMPONENT(MultiTouchSwipeObserver);

void MultiTouchSwipeObserver::Reflect(engine::Reflector& r) {
    r("_higherEventSystem", _higherEventSystem)("_isViewportFilterEnable", _isViewportFilterEnable);
    r("_viewportFilterRect", _viewportFilterRect);
}

void MultiTouchSwipeObserver::Awake() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void MultiTouchSwipeObserver::LetGo() {
    // Makes a second call harmless: after a disable, a destroy must not clear a mark that another
    // consumer has since set on the same finger.
    if (_targetFingerID < 0) return;
    MultiTouchInput::SetBusyFlag(_targetFingerID, false);
    _targetFingerID = -1;
}

void MultiTouchSwipeObserver::Frame() {
    if (!isActiveAndEnabled()) return;
    if (engine::Input::touchSupported() && _targetFingerID < 0) {
        engine::Touch touch;
        const bool found = MultiTouchInput::CheckBeginToPressIgnoreBusy(touch);
        // With no touch found this tests the position of invalidTouch; `found` below discards the
        // result.
        const bool inside = !_isViewportFilterEnable || InViewport(_viewportFilterRect, touch.position);
        if (inside && found && (!_predicate || _predicate())) {
            engine::EventSystem* system = _higherEventSystem.get();
            if (!system || !system->IsPointerOverGameObject(touch.fingerId)) {
                _targetFingerID = touch.fingerId;
                // Marked before began is sent, so subscribers and observers that run later in the
                // frame already see the finger as taken.
                MultiTouchInput::SetBusyFlag(_targetFingerID, true);
                _startPosition = _prevPosition = _currentPosition = touch.position;
                _began.OnNext(Data());
            }
        }
    }
    // Also when touch went away altogether: a finger that is gone has ended.
    if (_targetFingerID >= 0 && MultiTouchInput::CheckEnded(_targetFingerID)) {
        // Freed before the event, so a subscriber to the end already finds targetFingerID at -1.
        // The data keeps the last step's positions, as a vanished finger has none: last step at x
        // 300, lifted at 310, the end reports 300.
        LetGo();
        _ended.OnNext(Data());
        return;
    }
    // Also covers a began subscriber that switched this component off, which has already let the
    // finger go.
    if (_targetFingerID < 0) return;
    _prevPosition = _currentPosition;
    _currentPosition = MultiTouchInput::GetTouchAtFingerID(_targetFingerID).position;
    _pressed.OnNext(Data());
}

}  // namespace morvella::Common::Inputs
