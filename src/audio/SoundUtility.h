#pragma once
// Decibels from linear volumes. The mixer setters go through MVGlobalExtensions::E_SetVolume;
// these are the plain conversions.

namespace morvella {

class SoundUtility {
public:
    /// 20 log10(value): minus infinity for 0, NaN below 0.
    static float DecibelConversionUnclamped(float value);
    /// That value clamped to [min, max]; 0 or less gives min.
    static float DecibelConversion(float value, float min, float max);
};

}  // namespace morvella
