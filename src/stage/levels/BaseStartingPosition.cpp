/*
 * Gives the base a coroutine that suspends once, then finishes without effect.
 */
#include "stage/levels/BaseStartingPosition.h"

namespace morvella {

engine::Routine BaseStartingPosition::BeginProcess() {
    co_await engine::NextFrame();
}

}  // namespace morvella
