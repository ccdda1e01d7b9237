/*
 * Converts linear volumes to decibels: 1 gives 0 dB, 0.5 about -6 dB, and 0 minus infinity, which
 * the clamped form turns into min.
 */
#include "audio/SoundUtility.h"

#include <algorithm>
#include <cmath>

namespace morvella {

float SoundUtility::DecibelConversionUnclamped(float value) {
    return 20.0f * std::log10(value);
}

float SoundUtility::DecibelConversion(float value, float min, float max) {
    const float decibel = DecibelConversionUnclamped(value);
    if (std::isnan(decibel)) return min;  // below 0: no NaN reaches a mixer
    // std::clamp requires min to be no greater than max.
    return std::clamp(decibel, min, max);
}

}  // namespace morvella
