#pragma once
// The older Bezier weights: (1-t)^3 a + (1-t)^2 t b + (1-t) t^2 c + t^3 d, with no factor 3 on
// the middle terms (so inside the interval the weights sum to less than 1). Nothing calls it.

#include "engine/core/Math.h"

namespace morvella::Common::Curves {

struct Bezier {
    static float PositionEltUnclamped(float t, float a, float b, float c, float d) {
        float u = 1 - t;
        return u * u * u * a + u * u * t * b + u * t * t * c + t * t * t * d;
    }
    static float PositionElt(float t, float a, float b, float c, float d) {
        return PositionEltUnclamped(engine::Mathf::Clamp01(t), a, b, c, d);
    }
    static engine::Vector3 PositionUnclamped(float t, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                             engine::Vector3 d) {
        return {PositionEltUnclamped(t, a.x, b.x, c.x, d.x), PositionEltUnclamped(t, a.y, b.y, c.y, d.y),
                PositionEltUnclamped(t, a.z, b.z, c.z, d.z)};
    }
    static engine::Vector3 Position(float t, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                    engine::Vector3 d) {
        return PositionUnclamped(engine::Mathf::Clamp01(t), a, b, c, d);
    }
};

}  // namespace morvella::Common::Curves
