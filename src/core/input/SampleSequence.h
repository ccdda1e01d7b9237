#pragma once
// One drag sample of the flick observer: the pointer's screen point (pixels) and the
// unscaled time in seconds it was taken at.

#include "engine/core/Math.h"

namespace morvella::Common::UI {

struct SampleSequence {
    engine::Vector2 screenPoint;
    float timestamp = 0;
};

}  // namespace morvella::Common::UI
