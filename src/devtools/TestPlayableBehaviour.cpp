/*
 * Moves one object up and down along y as its clip advances.
 */
#include "devtools/TestPlayableBehaviour.h"

#include <cmath>

namespace morvella {

void TestPlayableBehaviour::PrepareFrame(float clipTime, float clipDuration) {
    engine::SceneObject* object = _timelineObj.get();
    // Written as a negation, the test rejects a NaN length as well as zero, before the division.
    if (!object || !(clipDuration > 0)) return;
    object->transform().set_position({0, std::sin(10 * clipTime / clipDuration), 0});
}

}  // namespace morvella
