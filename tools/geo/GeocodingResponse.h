#pragma once
// The geocoding service's JSON reply, read onto defaults under the reply's own keys, and the
// record a request hands its caller. Only the first result's geometry.location is read.

#include <string>
#include <vector>

#include "LatLng.h"
#include "engine/scene/ReflectIO.h"

namespace morvella::geo {

struct GeocodingResponse {
    struct AddressComponent {
        std::string long_name;
        std::string short_name;
        std::vector<std::string> types;
        void Reflect(engine::Reflector& r) {
            r("long_name", long_name)("short_name", short_name)("types", types);
        }
    };
    struct Bounds {
        LatLng northeast;
        LatLng southwest;
        void Reflect(engine::Reflector& r) { r("northeast", northeast)("southwest", southwest); }
    };
    struct Geometry {
        Bounds bounds;
        LatLng location;
        std::string location_type;
        Bounds viewport;
        std::string place_id;
        std::vector<std::string> types;
        void Reflect(engine::Reflector& r) {
            r("bounds", bounds)("location", location)("location_type", location_type)("viewport", viewport);
            r("place_id", place_id)("types", types);
        }
    };
    struct Result {
        AddressComponent address_components;
        std::string formatted_address;
        Geometry geometry;
        void Reflect(engine::Reflector& r) {
            r("address_components", address_components)("formatted_address", formatted_address)("geometry",
                                                                                                geometry);
        }
    };

    std::vector<Result> results;
    std::string status;

    void Reflect(engine::Reflector& r) { r("results", results)("status", status); }
};

/// One answered request: the address's line index, the address as sent, the reply read and
/// its body.
struct GeocodingResult {
    int id = 0;
    std::string address;
    GeocodingResponse response;
    std::string rawText;

    void Reflect(engine::Reflector& r) {
        r("id", id)("address", address)("response", response)("rawText", rawText);
    }
};

}  // namespace morvella::geo
