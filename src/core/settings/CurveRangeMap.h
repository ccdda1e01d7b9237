#pragma once
// A curve read over a range: the input is normalised into `range` (clamped to 0..1) and the
// curve is read there, so the result saturates at both ends. The settings curves map the
// chain's connection count to speeds, sizes and flick strengths this way.
//
//   {"range": {"min": 1, "max": 30}, "curve": {"keys": [[0, 8], [1, 14]]}}

#include "core/helpers/MinMax.h"
#include "engine/animation/Animation.h"

namespace morvella {

struct CurveRangeMap {
    MinMax range;
    engine::AnimationCurve curve;

    float Map(float t) const { return curve.Evaluate(range.InverseLerp(t)); }

    void Reflect(engine::Reflector& r) { r("range", range)("curve", curve); }
};

}  // namespace morvella
