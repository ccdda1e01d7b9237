#pragma once
// One cubic Bezier segment in Bernstein form.

#include "engine/core/Math.h"

namespace morvella::Olvend::Curves {

struct Bezier {
    /// t clamped to [0, 1]: u^3 p0 + 3u^2 t p1 + 3u t^2 p2 + t^3 p3.
    static engine::Vector3 GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    engine::Vector3 p3, float t) {
        t = engine::Mathf::Clamp01(t);
        float u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
};

}  // namespace morvella::Olvend::Curves
