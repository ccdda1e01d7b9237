#pragma once
// A float interval authored in settings and level objects: `min` then `max`, in no enforced
// order. Random draws come from the engine's one global generator, so they replay with it.

#include "engine/scene/ReflectIO.h"

namespace morvella {

class MinMax {
public:
    MinMax() = default;
    MinMax(float min, float max) : _min(min), _max(max) {}

    float min() const { return _min; }
    void set_min(float value) { _min = value; }
    float max() const { return _max; }
    void set_max(float value) { _max = value; }

    /// Uniform in [min, max], both ends included.
    float random() const;
    /// Both bounds truncated toward zero, then uniform in [min, max) (equal bounds give min).
    int randomInt() const;
    float width() const;
    MinMax& SetMinMax(float min, float max);
    float Clamp(float value) const;
    bool Contains(float value) const { return _min <= value && value <= _max; }
    /// t is clamped to [0, 1] first.
    float Lerp(float t) const;
    /// Clamped to [0, 1]; 0 when min equals max.
    float InverseLerp(float value) const;

    void Reflect(engine::Reflector& r) { r("min", _min)("max", _max); }

private:
    float _min = 0;
    float _max = 0;
};

}  // namespace morvella
