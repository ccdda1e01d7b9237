/*
 * Samples the left mouse button in every update and publishes a start, a step or an end from it.
 * The start point is stored at the press, so later steps pair it with a freshly read current
 * point.
 */
#include "core/input/SlideEventProvider.h"

#include "core/input/WorldPointer.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SlideEventProvider);

void SlideEventProvider::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera);
}

void SlideEventProvider::Awake() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

void SlideEventProvider::Frame() {
    if (!isActiveAndEnabled()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        _startPosition = WorldPointer::Mouse(_targetCamera.get());
        _sliding = true;
        // No return here: the press frame goes on to publish a first step as well, unless the
        // button was also released in it.
        _startSlide.OnNext(_startPosition);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        _sliding = false;
        _currentPosition = WorldPointer::Mouse(_targetCamera.get());
        _endSlide.OnNext({_startPosition, _currentPosition});
        // Keeps the release frame from publishing a step after its end.
        return;
    }
    if (!_sliding) return;
    _currentPosition = WorldPointer::Mouse(_targetCamera.get());
    _slide.OnNext({_startPosition, _currentPosition});
}

}  // namespace morvella
