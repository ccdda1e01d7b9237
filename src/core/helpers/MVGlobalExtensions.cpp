#include "core/helpers/MVGlobalExtensions.h"

#include <cmath>

#include "engine/core/Random.h"

namespace morvella {

int MVGlobalExtensions::DrawIndex(int size) { return engine::Random::Range(0, size); }

float MVGlobalExtensions::VolumeToDecibel(float volume) {
    const float decibel = 20.0f * std::log10(volume);  // -inf for 0, NaN below 0
    if (std::isnan(decibel)) return MIN_DECIBEL;
    return std::clamp(decibel, MIN_DECIBEL, MAX_DECIBEL);
}

}  // namespace morvella
