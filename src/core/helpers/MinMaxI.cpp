/*
 * Offers the interval operations on whole-number bounds, with fractional results for the two
 * interpolations.
 */
#include "core/helpers/MinMaxI.h"

#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace morvella {

int MinMaxI::random() const {
    return engine::Random::Range(_min, _max);
}

int MinMaxI::width() const {
    return std::abs(_max - _min);
}

int MinMaxI::Clamp(int value) const {
    if (value < _min) return _min;
    if (value > _max) return _max;
    return value;
}

float MinMaxI::Lerp(float t) const {
    auto min = static_cast<float>(_min);
    auto max = static_cast<float>(_max);
    return min + (max - min) * engine::Mathf::Clamp01(t);
}

float MinMaxI::InverseLerp(float value) const {
    if (_min == _max) return 0;
    // Converted before dividing, since integer division would drop the fraction: in (2, 6), the
    // value 3 gives 0.25. Equal bounds have already returned, so the divisor is not zero.
    auto min = static_cast<float>(_min);
    auto max = static_cast<float>(_max);
    return engine::Mathf::Clamp01((value - min) / (max - min));
}

}  // namespace morvella
