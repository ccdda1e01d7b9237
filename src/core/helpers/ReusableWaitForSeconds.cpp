/*
 * Turns a duration into an absolute real-time deadline and hands that to the routine's wait state.
 */
#include "core/helpers/ReusableWaitForSeconds.h"

#include "engine/core/Time.h"

namespace morvella {

ReusableWaitForSeconds::ReusableWaitForSeconds(float seconds) {
    SetTime(seconds);
}

ReusableWaitForSeconds& ReusableWaitForSeconds::SetTime(float seconds) {
    _waitTime = engine::Time::realtimeSinceStartup() + seconds;
    return *this;
}

bool ReusableWaitForSeconds::keepWaiting() const {
    return engine::Time::realtimeSinceStartup() < _waitTime;
}

void ReusableWaitForSeconds::await_suspend(engine::Routine::Handle handle) const noexcept {
    engine::WaitState& wait = handle.promise().wait;
    engine::detail::Arm(wait, engine::WaitKind::RealSeconds);
    // Being absolute, the deadline counts time spent between SetTime and the await as part of the
    // wait.
    wait.until = _waitTime;
}

}  // namespace morvella
