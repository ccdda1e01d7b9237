#pragma once
// Kilometres per degree on the globe; nothing of the tool calls these.

#include <cmath>

namespace morvella::geo {

struct GeoUtility {
    static constexpr float polarRadius = 6356.752f;
    static constexpr float equatorialRadius = 6378.137f;
    /// Kilometres per degree of latitude.
    static constexpr float latUnit = polarRadius * 0.017453292f;

    /// The radius of the circle of latitude `latDegrees`, in km.
    static float CalcEquatorialRadius(float latDegrees) {
        return std::cos(latDegrees * 0.017453292f) * equatorialRadius;
    }
    /// Kilometres per degree of longitude at latitude `latDegrees`.
    static float CalcLngUnit(float latDegrees) {
        return 2 * CalcEquatorialRadius(latDegrees) * 3.1415927f / 360;
    }
};

}  // namespace morvella::geo
