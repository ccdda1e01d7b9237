#pragma once
// One range mapped onto another: a value is placed in `rangeA` (clamped to its ends) and read
// at the same place in `rangeB`, so the answer saturates at both ends of `rangeB`. The world
// settings turn the chain's connection count into the falling objects' extra speed this way.
//
//   {"rangeA": {"min": 1, "max": 200}, "rangeB": {"min": 5, "max": 8}}

#include "core/helpers/MinMax.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

struct RangeMap {
    MinMax rangeA;
    MinMax rangeB;

    /// `value` from range A onto range B; range B's min when range A is empty (min equals max).
    float InverseLerpA2B(float value) const { return rangeB.Lerp(rangeA.InverseLerp(value)); }
    /// The reverse reading: `t` (0..1) along range A, placed back into range B.
    float LerpA2B(float t) const { return rangeB.InverseLerp(rangeA.Lerp(t)); }

    void Reflect(engine::Reflector& r) { r("rangeA", rangeA)("rangeB", rangeB); }
};

}  // namespace morvella
