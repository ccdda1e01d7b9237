#pragma once
// A tap of the mouse at a world point.

#include "engine/core/Math.h"

namespace morvella {

struct TapEventData {
    engine::Vector2 Point;

    TapEventData() = default;
    explicit TapEventData(engine::Vector2 point) : Point(point) {}
    bool operator==(const TapEventData&) const = default;
};

}  // namespace morvella
