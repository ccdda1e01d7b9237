/*
 * Walks an address list and turns each answer into a pin under the locator and, when a route is
 * set, a further curve of the spline. LocateProcess formats a line, runs the coder's request and
 * waits for it; the coder calls ProcessResponse before that wait ends, so pins and curves follow
 * the order of the list. The mapper turns the first result's coordinates into a position. Pins are
 * children of the locator's transform, which is how RemoveChildren finds them.
 */
#include "GeoLocator.h"

#include <string_view>
#include <vector>

#include "GeoPin.h"
#include "core/helpers/CompositeFormatter.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace morvella::geo {

MV_REGISTER_COMPONENT(GeoPin);
MV_REGISTER_COMPONENT(GeoLocator);
MV_REGISTER_ASSET(GeoLocationListObject);
MV_REGISTER_METHOD(GeoLocator, Locate);
MV_REGISTER_METHOD(GeoLocator, RemoveChildren);

namespace {

const engine::Logger kLog{"geo"};

// The position of v between a and b as a fraction clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v) {
    // Keeps a zero span from dividing by zero.
    if (a == b) return 0;
    return engine::Mathf::Clamp01((v - a) / (b - a));
}

// Gives at least one entry, even for an empty text, and a line feed at the end adds an empty last
// one: "a\n" gives "a" and "". LocateProcess skips the empty ones.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

std::string LatLng::ToString() const {
    const CompositeFormatter::Argument arguments[] = {lat, lng};
    return CompositeFormatter::Format("({0},{1})", arguments);
}

void GeoPin::Reflect(engine::Reflector& r) {
    r("result", _result);
}

// With area [-20, -32, 40, 64] and corners 0,0 and 1,1, latitude 0.25 and longitude 0.5 give u =
// 0.5 and v = 0.25, so x = -20 + 40 * 0.5 = 0 and y = -32 + 64 * 0.25 = -16.
engine::Vector2 LatLngMapper::Map(LatLng place) const {
    const float u = InverseLerp(minLatLng.lng, maxLatLng.lng, place.lng);
    const float v = InverseLerp(minLatLng.lat, maxLatLng.lat, place.lat);
    return {area.xMin() + (area.xMax() - area.xMin()) * u, area.yMin() + (area.yMax() - area.yMin()) * v};
}

bool LatLngMapper::IsUsable(std::string* why) const {
    std::string reason;
    if (minLatLng.lat == maxLatLng.lat)
        reason = "the mapper's corners share a latitude";
    else if (minLatLng.lng == maxLatLng.lng)
        reason = "the mapper's corners share a longitude";
    if (reason.empty()) return true;
    if (why) *why = reason;
    return false;
}

void GeoLocator::Reflect(engine::Reflector& r) {
    r("geoCoder", _geoCoder)("bezierPath", _bezierPath)("route", _route)("nameFormat", _nameFormat);
    r("locations", _locations)("mapper", _mapper)("pinTemplate", _pinTemplate);
}

void GeoLocator::Locate() {
    if (!_geoCoder || !_locations) return;
    _locating = StartRoutine(LocateProcess());
}

void GeoLocator::RemoveChildren() {
    MVGlobalUtility::DestroyChildrenImmidiate(&transform());
}

engine::Routine GeoLocator::LocateProcess() {
    // The route starts afresh on each run, although the pins of earlier runs stay. Both parts must
    // be set; otherwise pins are placed without a route.
    if (_route && _bezierPath) {
        _bezierPath->Reset();
        _route->ApplyPath(kRouteResolution);
    }
    // The list is copied: the asset may be swapped while requests run.
    const std::vector<std::string> lines = SplitLines(_locations->textData());
    // The callback holds a Ref instead of a bare this, as the locator may be gone by the time a
    // reply arrives; the reply is then dropped.
    const GeoCoder::Callback callback = [self =
                                             engine::Ref<GeoLocator>(this)](const GeocodingResult* result) {
        if (GeoLocator* locator = self.get()) locator->ProcessResponse(result);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines send nothing but still count, so the ids are line indexes from 0: "A\n\nB"
        // gives ids 0 and 2.
        if (lines[i].empty()) continue;
        // Fetched anew for each line, because the coder may have been destroyed during the
        // previous wait; the run then ends early.
        GeoCoder* coder = _geoCoder.get();
        if (!coder) co_return;
        const CompositeFormatter::Argument arguments[] = {lines[i]};
        const std::string address = CompositeFormatter::Format(_nameFormat, arguments);
        // The request runs as a routine of the coder, and waiting for its handle keeps the next
        // line back until this one is handled.
        engine::RoutineHandle request =
            coder->StartRoutine(coder->CoEncode(static_cast<int>(i), address, callback));
        co_await request;
    }
}

std::string GeoLocator::ShortLabel(const std::string& address) {
    // Two characters: each a lead byte and its continuation bytes (10xxxxxx).
    size_t at = 0;
    // Each turn steps over one lead byte and the bytes that continue it, so "1 Harbour" becomes
    // "Harbour". The index stops at the size, so an address of two characters or fewer gives an
    // empty label and substr cannot throw.
    for (int dropped = 0; dropped < 2 && at < address.size(); ++dropped) {
        ++at;
        while (at < address.size() && (static_cast<unsigned char>(address[at]) & 0xC0) == 0x80) ++at;
    }
    return address.substr(at);
}

void GeoLocator::ProcessResponse(const GeocodingResult* result) {
    if (!result) return;
    const CompositeFormatter::Argument addressArgument[] = {result->address};
    // An address without results still gets a pin, at the world origin, so that its id and address
    // are kept. It returns before the spline is touched, so the route passes it by.
    if (result->response.results.empty()) {
        kLog.Warning("{}",
                     CompositeFormatter::Format("{0} はジオコーディングされませんでした", addressArgument));
        engine::SceneObject* pin = engine::SceneObject::Create(
            CompositeFormatter::Format("Pin [{0}]", addressArgument), &transform());
        pin->transform().set_position({0, 0, 0});
        pin->AddComponent<GeoPin>()->set_result(*result);
        return;
    }
    const std::string shortLabel = ShortLabel(result->address);
    const CompositeFormatter::Argument nameArguments[] = {result->id, shortLabel};
    const std::string name = CompositeFormatter::Format("[{0}]:{1}", nameArguments);
    // Only the first result counts, however many the service returned.
    const LatLng place = result->response.results.front().geometry.location;
    const engine::Vector2 at = _mapper.Map(place);

    const CompositeFormatter::Argument pinArguments[] = {name};
    engine::SceneObject* pin =
        engine::SceneObject::Create(CompositeFormatter::Format("Pin [{0}]", pinArguments), &transform());
    pin->transform().set_position({at.x, at.y, 0});
    // set_result takes its argument by value, so the pin keeps a copy that outlasts the callback.
    pin->AddComponent<GeoPin>()->set_result(*result);
    if (auto* label = pin->GetComponentInChildren<engine::Text>()) label->set_text(shortLabel);

    BezierSpline* spline = _bezierPath.get();
    RouteRenderingSample* route = _route.get();
    if (!spline || !route) return;
    // The curve is added first so that the last control point belongs to it; setting the point
    // before would move the end of the previous curve. ApplyPath comes last, to take in the moved
    // point.
    spline->AddCurve();
    spline->SetControlPoint(spline->controlPointCount() - 1, pin->transform().position());
    route->ApplyPath(kRouteResolution);
}

}  // namespace morvella::geo
