#pragma once
// One step of a zoom: the world point it is anchored at and the change (a pinch: positive
// while the fingers move apart; the wheel: the axis value).

#include "engine/core/Math.h"

namespace morvella {

struct ZoomEventData {
    engine::Vector2 position;
    float zoom = 0;

    ZoomEventData() = default;
    ZoomEventData(engine::Vector2 position_, float zoom_) : position(position_), zoom(zoom_) {}
    bool operator==(const ZoomEventData&) const = default;
};

}  // namespace morvella
