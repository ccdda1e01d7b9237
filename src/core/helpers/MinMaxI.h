#pragma once
// An integer interval authored in settings: `min` then `max`. Its random draw excludes the
// upper bound, so (3, 5) yields 3 or 4. Lerp and InverseLerp work in floats.

#include "engine/scene/ReflectIO.h"

namespace morvella {

class MinMaxI {
public:
    MinMaxI() = default;
    MinMaxI(int min, int max) : _min(min), _max(max) {}

    int min() const { return _min; }
    int max() const { return _max; }

    /// Uniform in [min, max), from the engine's global generator.
    int random() const;
    int width() const;
    int Clamp(int value) const;
    bool Contains(float value) const { return _min <= value && value <= _max; }
    float Lerp(float t) const;
    float InverseLerp(float value) const;

    void Reflect(engine::Reflector& r) { r("_min", _min)("_max", _max); }

private:
    int _min = 0;
    int _max = 0;
};

}  // namespace morvella
