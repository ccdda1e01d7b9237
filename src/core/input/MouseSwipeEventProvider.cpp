/*
 * Publishes drags of mouse button 0 as world-space positions, polled once per frame while enabled.
 * Frame handles the press, then the release, then the step, and every step or end first goes
 * through Advance to refresh the positions and the frame time. A press frame therefore sends the
 * start and a step, or the start and the end if the button is already up again.
 */
#include "core/input/MouseSwipeEventProvider.h"

#include "core/input/WorldPointer.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella {

MV_REGISTER_COMPONENT(MouseSwipeEventProvider);

void MouseSwipeEventProvider::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("_higherEventSystem", _higherEventSystem);
}

void MouseSwipeEventProvider::Start() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void MouseSwipeEventProvider::Frame() {
    if (!isActiveAndEnabled()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::EventSystem* system = _higherEventSystem.get();
        // With no event system set, no press starts a swipe.
        if (system && !system->IsPointerOverGameObject()) {
            _startPosition = _currentPosition =
                WorldPointer::RayOrigin(_targetCamera.get(), WorldPointer::MouseScreen());
            _swiping = true;
            _startSwipe.OnNext(_startPosition);
        }
    }
    // `_swiping` is not consulted, so a release whose press was over the interface sends an end
    // too, with the start point of the last accepted press.
    if (engine::Input::GetMouseButtonUp(0)) {
        _swiping = false;
        Advance();
        _endSwipe.OnNext({_startPosition, _currentPosition, _prevPosition, _deltaTime});
        return;
    }
    if (!_swiping) return;
    Advance();
    _swipe.OnNext({_startPosition, _currentPosition, _prevPosition, _deltaTime});
}

void MouseSwipeEventProvider::Advance() {
    // Must run before the current position is overwritten. On the press frame this also gives the
    // previous position its first value, the start point.
    _prevPosition = _currentPosition;
    _currentPosition = WorldPointer::Mouse(_targetCamera.get());
    _deltaTime = engine::Time::deltaTime();
}

}  // namespace morvella
