#pragma once
// An axis-aligned box by its centre and half size on each axis, for fitting a view or an
// object inside an area.

#include "engine/core/Math.h"

namespace morvella {

struct Bounds {
    engine::Vector3 center;
    /// Half the size on each axis.
    engine::Vector3 extents;

    Bounds() = default;
    Bounds(engine::Vector3 center, engine::Vector3 size) : center(center), extents(size * 0.5f) {}
    /// The box over a rectangle, flat in z at `z`.
    static Bounds FromRect(const engine::Rect& rect, float z = 0) {
        const engine::Vector2 c = rect.center();
        return Bounds({c.x, c.y, z}, {rect.width, rect.height, 0});
    }

    engine::Vector3 size() const { return extents * 2.0f; }
    engine::Vector3 min() const { return center - extents; }
    engine::Vector3 max() const { return center + extents; }
    bool operator==(const Bounds&) const = default;
};

}  // namespace morvella
