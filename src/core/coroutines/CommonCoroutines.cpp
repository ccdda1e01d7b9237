/*
 * Each routine suspends once on the engine's timed wait and then ends.
 */
#include "core/coroutines/CommonCoroutines.h"

#include "engine/core/Time.h"

namespace morvella::CommonCoroutines {

engine::Routine Wait(float time) {
    co_await engine::WaitForSeconds(time);
}

// At time scale 0.5, a time of 4 becomes 2 scaled seconds.
engine::Routine WaitWithTimeScale(float time) {
    co_await engine::WaitForSeconds(time * engine::Time::timeScale());
}

}  // namespace morvella::CommonCoroutines
