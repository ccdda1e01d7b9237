/*
 * Drives the member tweens together and reports their common end.
 */
#include "core/interp/IntrpGroup.h"

namespace morvella {

void IntrpGroup::Interpolate() {
    for (IInterpolatable* member : _intrps) member->Interpolate();
    _isInterpolated = true;
}

bool IntrpGroup::Update(float dt) {
    if (!_isInterpolated) return false;
    bool running = false;
    // Update stands first so that `||` cannot skip it once another member runs.
    for (IInterpolatable* member : _intrps) running = member->Update(dt) || running;
    if (running) return true;
    // Cleared before the callback, so onFinish may start the group again.
    _isInterpolated = false;
    if (onFinish) onFinish();
    return false;
}

}  // namespace morvella
