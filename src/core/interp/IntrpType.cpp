/*
 * Computes the easing curves and the angle arithmetic. Each easing gives b at t = 0 and b + d at t
 * = 1; only the path between differs.
 */
#include "core/interp/IntrpType.h"

#include <cmath>

namespace morvella::Utilities {

float Liner(float b, float d, float t) {
    return b + d * t;
}
// Slow start: b = 0, d = 10, t = 0.5 gives 2.5, where EaseOut gives 7.5.
float EaseIn(float b, float d, float t) {
    return b + d * t * t;
}
float EaseOut(float b, float d, float t) {
    return b + d * t * (2 - t);
}
float EaseInOut(float b, float d, float t) {
    return b + d * t * t * (3 - 2 * t);
}

const IntrpProc& ProcOf(IntrpType type) {
    // Made once and shared by every tween.
    static const IntrpProc liner = Liner, easeIn = EaseIn, easeOut = EaseOut, easeInOut = EaseInOut;
    switch (type) {
        case IntrpType::EaseIn:
            return easeIn;
        case IntrpType::EaseOut:
            return easeOut;
        case IntrpType::EaseInOut:
            return easeInOut;
        default:
            return liner;
    }
}

float AdjustAngle(float a) {
    // Zero becomes 360 here and the last fmod turns it back to 0; -90 becomes 270.
    if (a <= 0) a = 360 - std::fmod(-a, 360.0f);
    return std::fmod(a, 360.0f);
}

// Corrects by one turn at most, so pass wrapped angles: 350 to 10 gives 20, not -340.
float CalcAngleDifference(float from, float to) {
    float d = to - from;
    if (d > 180) return to - (from + 360);
    if (d < -180) return (to + 360) - from;
    return d;
}

}  // namespace morvella::Utilities
