#pragma once
// Places the addresses of a list on a rectangle of the map: each line is geocoded in turn
// (one request at a time), pinned by a linear mapping of longitude to x and latitude to y,
// and threaded onto a Bezier route drawn as a line. Run by hand (the geo tool); the game never
// calls it. Pins of earlier runs stay until RemoveChildren.
//
//   {"type": "GeoLocator", "geoCoder": ".", "bezierPath": "Route", "route": "Route",
//    "nameFormat": "{0}", "locations": "geo/places",
//    "mapper": {"area": [-20, -32, 40, 64], "minLatLng": {"lat": 0, "lng": 0},
//               "maxLatLng": {"lat": 1, "lng": 1}}}

#include <memory>
#include <string>

#include "GeoCoder.h"
#include "GeoLocationListObject.h"
#include "LatLng.h"
#include "core/curves/BezierSpline.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "map/RouteRenderingSample.h"

namespace morvella::geo {

/// The geographic corners `area` shows: longitude along x, latitude along y.
struct LatLngMapper {
    engine::Rect area;
    LatLng minLatLng;
    LatLng maxLatLng;

    /// The place on `area`, clamped to its edges. A corner pair sharing a coordinate maps
    /// that axis to the area's minimum (see IsUsable).
    engine::Vector2 Map(LatLng place) const;
    /// False, with why, when the corners share a latitude or a longitude.
    bool IsUsable(std::string* why = nullptr) const;

    void Reflect(engine::Reflector& r) { r("area", area)("minLatLng", minLatLng)("maxLatLng", maxLatLng); }
};

class GeoLocator : public engine::Component {
public:
    static constexpr int kRouteResolution = 1000;

    /// Starts the locating routine when the coder and the list are set; else nothing.
    void Locate();
    /// Destroys every child at once (the pins).
    void RemoveChildren();
    /// Places one answered request (the coder's callback); null does nothing.
    void ProcessResponse(const GeocodingResult* result);

    /// While a locating run is going on.
    bool isLocating() const { return _locating.IsRunning(); }

    /// The label of a pin: the address less its first two characters (never half of one).
    static std::string ShortLabel(const std::string& address);

    GeoCoder* geoCoder() const { return _geoCoder.get(); }
    void set_geoCoder(GeoCoder* coder) { _geoCoder = coder; }
    BezierSpline* bezierPath() const { return _bezierPath.get(); }
    void set_bezierPath(BezierSpline* spline) { _bezierPath = spline; }
    RouteRenderingSample* route() const { return _route.get(); }
    void set_route(RouteRenderingSample* route) { _route = route; }
    const std::string& nameFormat() const { return _nameFormat; }
    void set_nameFormat(std::string format) { _nameFormat = std::move(format); }
    const std::shared_ptr<GeoLocationListObject>& locations() const { return _locations; }
    void set_locations(std::shared_ptr<GeoLocationListObject> list) { _locations = std::move(list); }
    const LatLngMapper& mapper() const { return _mapper; }
    void set_mapper(const LatLngMapper& mapper) { _mapper = mapper; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine LocateProcess();

    engine::Ref<GeoCoder> _geoCoder;
    engine::Ref<BezierSpline> _bezierPath;
    engine::Ref<RouteRenderingSample> _route;
    std::string _nameFormat = "{0}";
    std::shared_ptr<GeoLocationListObject> _locations;
    LatLngMapper _mapper;
    std::shared_ptr<engine::Template> _pinTemplate;  // kept for the scene; pins are made new
    engine::RoutineHandle _locating;
};

}  // namespace morvella::geo
