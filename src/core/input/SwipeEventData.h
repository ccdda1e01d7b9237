#pragma once
// One step of a world-space swipe: where it began, where the pointer is now and where it
// was one step earlier (world units), and the step's scaled frame time in seconds.

#include "engine/core/Math.h"

namespace morvella {

struct SwipeEventData {
    engine::Vector2 Start;
    engine::Vector2 Current;
    engine::Vector2 Prev;
    float DeltaTime = 0;

    SwipeEventData() = default;
    SwipeEventData(engine::Vector2 start, engine::Vector2 current, engine::Vector2 prev, float deltaTime)
        : Start(start), Current(current), Prev(prev), DeltaTime(deltaTime) {}
    bool operator==(const SwipeEventData&) const = default;
};

}  // namespace morvella
