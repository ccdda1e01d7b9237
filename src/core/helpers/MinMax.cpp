/*
 * Draws from, measures and maps values through a float interval, using the bounds as stored
 * without sorting them.
 */
#include "core/helpers/MinMax.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace morvella {

float MinMax::random() const {
    return engine::Random::Range(_min, _max);
}

int MinMax::randomInt() const {
    return engine::Random::Range(static_cast<int>(_min), static_cast<int>(_max));
}

float MinMax::width() const {
    return std::fabs(_max - _min);
}

MinMax& MinMax::SetMinMax(float min, float max) {
    _min = min;
    _max = max;
    return *this;
}

float MinMax::Clamp(float value) const {
    if (value < _min) return _min;
    if (value > _max) return _max;
    return value;
}

float MinMax::Lerp(float t) const {
    // Reversed bounds run downward: from 10 to 0, t = 0.25 gives 7.5.
    return _min + (_max - _min) * engine::Mathf::Clamp01(t);
}

float MinMax::InverseLerp(float value) const {
    // Equal bounds would make the division below divide by zero.
    if (_min == _max) return 0;
    return engine::Mathf::Clamp01((value - _min) / (_max - _min));
}

}  // namespace morvella
