/*
 * Starts a timed value and counts it down in Update, which then restores the saved one.
 */
#include "core/flags/TimerFlag.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TimerFlag);

void TimerFlag::SetFor(float time, bool value, bool overrideCurrent) {
    if (_elapsed > 0 && !overrideCurrent) return;
    _savedValue = _value;
    _value = value;
    _elapsed = time;
}

void TimerFlag::Update() {
    // Idle once the countdown has expired, so the restore runs once.
    if (_elapsed <= 0) return;
    _elapsed -= engine::Time::deltaTime();
    if (_elapsed <= 0) _value = _savedValue;
}

}  // namespace morvella
