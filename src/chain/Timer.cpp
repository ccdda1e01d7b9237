/*
 * Adds up frame time and invokes a bound event whenever the sum reaches a randomly drawn target.
 */
#include "chain/Timer.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void Timer::Reset() {
    _elapsed = 0;
    _next = _intervalRange.random();
}

void Timer::Reflect(engine::Reflector& r) {
    r("intervalRange", _intervalRange)("timerEvent", _timerEvent);
}

void Timer::Update() {
    _elapsed += engine::Time::deltaTime();
    if (_elapsed < _next) return;
    _timerEvent.Invoke();
    // The overshoot is dropped: a target of 1 s reached at 1.02 s still restarts from 0.
    Reset();
}

MV_REGISTER_COMPONENT(Timer);

}  // namespace morvella
