#pragma once
// A place on the globe in degrees, as the geocoding replies carry it ({"lat": .., "lng": ..}).

#include <string>

#include "engine/scene/ReflectIO.h"

namespace morvella::geo {

struct LatLng {
    float lat = 0;
    float lng = 0;

    LatLng() = default;
    LatLng(float lat, float lng) : lat(lat), lng(lng) {}

    /// "(lat,lng)", each number in its shortest round-trip form.
    std::string ToString() const;

    void Reflect(engine::Reflector& r) { r("lat", lat)("lng", lng); }
    bool operator==(const LatLng&) const = default;
};

}  // namespace morvella::geo
