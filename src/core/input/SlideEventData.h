#pragma once
// A slide of the mouse in world units: where the button went down and where the mouse is.

#include "engine/core/Math.h"

namespace morvella {

struct SlideEventData {
    engine::Vector2 Start;
    engine::Vector2 Current;

    SlideEventData() = default;
    SlideEventData(engine::Vector2 start, engine::Vector2 current) : Start(start), Current(current) {}
    bool operator==(const SlideEventData&) const = default;
};

}  // namespace morvella
