#pragma once
// One drag sample of the flick observer: the pointer's screen point (pixels) and the
// unscaled time it was taken at (Time::unscaledTimeNanoseconds).

#include <cstdint>

#include "engine/core/Math.h"

namespace morvella::Common::UI {

struct SampleSequence {
    engine::Vector2 screenPoint;
    std::int64_t timestampNanoseconds = 0;
};

}  // namespace morvella::Common::UI
