#pragma once
// One step of a screen-space swipe, in screen pixels: where it began, where the pointer was
// one step earlier and where it is now.

#include "engine/core/Math.h"

namespace morvella {

struct SwipeEventData_v2 {
    engine::Vector2 startPosition;
    engine::Vector2 prevPosition;
    engine::Vector2 currentPosition;

    SwipeEventData_v2() = default;
    SwipeEventData_v2(engine::Vector2 start, engine::Vector2 prev, engine::Vector2 current)
        : startPosition(start), prevPosition(prev), currentPosition(current) {}
    bool operator==(const SwipeEventData_v2&) const = default;
};

}  // namespace morvella
