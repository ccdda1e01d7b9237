/*
 * Runs the geocoding from the command line, with no window. RunGeoTool parses the options, checks
 * the key, reads the list and mapper files, starts the engine with a given scene or a built one,
 * and then steps frames by hand until the locator is done. Afterwards it reports the pins and the
 * route and writes the outputs asked for. The options, the key, the mapper and the base address
 * are all checked before the locator starts, so a refusal costs no request. The picture comes last
 * because it adds objects to the scene.
 */
#include "GeoTool.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "GeoCoder.h"
#include "GeoLocator.h"
#include "GeoPin.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace morvella::geo {
namespace {

// A raw string, so the quotes of the JSON samples need no escapes. The defaults it names (600x960,
// 30 seconds, the assets folder) are set in Options and GeoCoder, so a change there has to be
// repeated here.
constexpr const char* kHelp = R"(usage: morvella_geo --places FILE [options]

Asks a geocoding service for the latitude and longitude of each address of a list, places a
pin for each on the map's rectangle (longitude along x, latitude along y, clamped to its
edges) and threads a Bezier route through them. A tool for authoring the map: the game never
runs it.

The account key comes only from the environment variable MORVELLA_GEOCODING_KEY (letters and
digits); it is sent only over https://, or over http:// to a loopback address, and never
written to a log, an output or a saved scene.

  --places FILE        the address list: {"type": "GeoLocationListObject", "textData": "..."},
                       one address a line (line feeds)
  --base-url URL       the service's base address, ending in maps/api/geocode/ (default: the
                       scene's GeoCoder URL)
  --append-format T    the query after the base address, {0} the address, {1} the key
                       (default "json?address={0}&key={1}")
  --mapper FILE        the rectangle and its corners: {"area": [x, y, width, height],
                       "minLatLng": {"lat": .., "lng": ..}, "maxLatLng": {...}}
  --area X,Y,W,H       the rectangle in world units (over the mapper file's)
  --min LAT,LNG        the corner shown at the rectangle's minimum x and y
  --max LAT,LNG        the corner shown at its maximum x and y
  --name-format T      the address sent for a line, {0} the line (default "{0}")
  --timeout SECONDS    each request's limit; a silent server counts as a network error (30)
  --scene-in FILE      a scene file holding the GeoLocator (and its coder, route and camera);
                       its earlier pins stay unless --clear
  --clear              remove the locator's earlier pins (RemoveChildren) before locating
  --scene-out FILE     the scene after the run, pins included
  --out FILE           the pins (id, name, address, lat/lng, position) and the route's points
  --png FILE           a picture of the pins and the route
  --size WxH           the picture's size in pixels (default 600x960)
  --assets DIR         the asset folder for the scene's assets (default assets)
  --help               this text
)";

// An empty string means the option was not given, so the scene's own setting or the built-in
// default stays. The rectangle and the corners are optionals instead, because zeros are valid
// values for them.
struct Options {
    std::string places, baseUrl, appendFormat, mapperFile, nameFormat, sceneIn, sceneOut, out, png;
    std::string assets = "assets";
    std::optional<engine::Rect> area;
    std::optional<LatLng> minCorner, maxCorner;
    float timeoutSeconds = GeoCoder::kDefaultTimeoutSeconds;
    bool clear = false;
    int width = 600, height = 960;
};

// Succeeds only with exactly count finite numbers. After a false return, values may hold the parts
// read so far, so callers look at it only on success.
bool ParseFloats(const std::string& text, std::vector<float>& values, size_t count) {
    values.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        // An empty part needs its own test: strtof reads nothing from it and still leaves end at
        // the terminator. The finite test refuses "inf", "nan" and numbers too large for a float.
        if (part.empty() || *end != '\0' || !std::isfinite(v)) return false;
        values.push_back(v);
    }
    return values.size() == count;
}

// Nothing or the exit code for a refusal.
std::optional<int> Parse(const std::vector<std::string>& arguments, Options& o, std::ostream& out,
                         std::ostream& err) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            out << kHelp;
            return 0;
        }
        // Like --help, this takes no value, so it is handled before the test below that demands
        // one.
        if (a == "--clear") {
            o.clear = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            err << "morvella_geo: " << (a.starts_with("--") ? a + " needs a value" : "unknown argument " + a)
                << " (see --help)\n";
            return 2;
        }
        // Whatever follows is taken as the value, even with a leading minus, which coordinates
        // such as -20,-32,40,64 need.
        const std::string& value = arguments[++i];
        std::vector<float> numbers;
        // Hands back the exit code as well as writing the message, so a branch can refuse in a
        // single return statement.
        auto refuse = [&](const std::string& what) {
            err << "morvella_geo: " << a << " takes " << what << ", not '" << value << "'\n";
            return 2;
        };
        if (a == "--places")
            o.places = value;
        else if (a == "--base-url")
            o.baseUrl = value;
        else if (a == "--append-format")
            o.appendFormat = value;
        else if (a == "--mapper")
            o.mapperFile = value;
        else if (a == "--name-format")
            o.nameFormat = value;
        else if (a == "--scene-in")
            o.sceneIn = value;
        else if (a == "--scene-out")
            o.sceneOut = value;
        else if (a == "--out")
            o.out = value;
        else if (a == "--png")
            o.png = value;
        else if (a == "--assets")
            o.assets = value;
        else if (a == "--area") {
            // The count is checked here, so the four indexes below are in range.
            if (!ParseFloats(value, numbers, 4)) return refuse("x,y,width,height");
            o.area = engine::Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
        } else if (a == "--min" || a == "--max") {
            // Latitude comes first, although it ends up on the y axis: --min 48,11 is latitude 48
            // and longitude 11.
            if (!ParseFloats(value, numbers, 2)) return refuse("lat,lng");
            (a == "--min" ? o.minCorner : o.maxCorner) = LatLng(numbers[0], numbers[1]);
        } else if (a == "--timeout") {
            // The parse is tested first; numbers[0] exists only once it has succeeded.
            if (!ParseFloats(value, numbers, 1) || !(numbers[0] > 0))
                return refuse("a number of seconds above 0");
            o.timeoutSeconds = numbers[0];
        } else if (a == "--size") {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            std::stringstream in(value);
            // Reading one more character must fail, or something follows the height: "600x960"
            // passes, "600x960px" stops at the p and is refused. A number too large for an int
            // fails the first read, and both sides must lie within 16 to 8192.
            if (!(in >> w >> x >> h) || x != 'x' || in >> rest || w < 16 || h < 16 || w > 8192 || h > 8192)
                return refuse("a size such as 600x960");
            o.width = w;
            o.height = h;
        } else {
            err << "morvella_geo: unknown option " << a << " (see --help)\n";
            return 2;
        }
    }
    // Tested after the loop because the options may come in any order. The list is the only option
    // that is required.
    if (o.places.empty()) {
        err << "morvella_geo: --places FILE is needed (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

bool TryReadJson(const std::string& path, nlohmann::json& json, std::ostream& err) {
    std::string text;
    if (!engine::Files::TryReadText(path, text)) {
        err << "morvella_geo: cannot read " << path << "\n";
        return false;
    }
    // Parsing reports bad JSON as a discarded value instead of throwing, so one test covers both
    // broken text and a top level that is no object.
    json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        err << "morvella_geo: " << path << " is no JSON object\n";
        return false;
    }
    return true;
}

// Reads a field list from a file; false (said on err) when the file or a value is bad.
template <class T>
bool TryReadFields(const std::string& path, T& target, std::ostream& err) {
    nlohmann::json json;
    if (!TryReadJson(path, json, err)) return false;
    // The type entry tells what kind of asset the file holds and is no field of the target, so it
    // is taken out before the fields are read.
    json.erase("type");
    engine::ReadContext context(path, engine::ReadContext::Errors::Counted);
    engine::ReadFields(json, target, context);
    // Stricter than the reading of a service reply: a single value that does not fit refuses the
    // whole file. The target may be partly filled by then, so it must not be used after false.
    if (context.errorCount() > 0) {
        err << "morvella_geo: " << path << ": " << context.errorCount() << " value(s) cannot be read\n";
        return false;
    }
    return true;
}

// The objects the tool makes when no scene is given: the locator with its coder and the
// route (a camera over the mapper's rectangle comes with the picture).
void BuildDefaultScene() {
    // The coder and the locator share one object. The coder still has no base address or key here;
    // RunGeoTool sets both later, and without --base-url the empty address is refused.
    engine::SceneObject* locatorObject = engine::SceneObject::Create("Geo Locator");
    auto* coder = locatorObject->AddComponent<GeoCoder>();
    auto* locator = locatorObject->AddComponent<GeoLocator>();
    locator->set_geoCoder(coder);
    engine::SceneObject* routeObject = engine::SceneObject::Create("Route");
    // The line renderer has to sit on the same object as the RouteRenderingSample, since
    // PinsAndRoute looks for it there to read the route's points.
    auto* line = routeObject->AddComponent<engine::LineRenderer>();
    line->set_widthBoth(0.3f);
    line->set_startColor({0.85f, 0.25f, 0.2f, 1});
    line->set_endColor({0.85f, 0.25f, 0.2f, 1});
    auto* spline = routeObject->AddComponent<BezierSpline>();
    auto* route = routeObject->AddComponent<RouteRenderingSample>();
    locator->set_bezierPath(spline);
    locator->set_route(route);
}

void FrameCamera(const LatLngMapper& mapper, int width, int height) {
    engine::Camera* camera = engine::Camera::main();
    // A camera that came with the scene keeps its framing; only a missing one is made to fit the
    // rectangle.
    if (!camera) {
        engine::SceneObject* object = engine::SceneObject::Create("Camera");
        object->set_tag("MainCamera");
        camera = object->AddComponent<engine::Camera>();
        camera->set_backgroundColor({0.93f, 0.92f, 0.88f, 1});
        const engine::Vector2 centre = mapper.area.center();
        // The camera stands at z -10, off the z = 0 plane on which new pins are placed.
        object->transform().set_position({centre.x, centre.y, -10});
        // Half the height shown, with room for the whole rectangle at this aspect.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // Dividing the width by the aspect gives the height needed to show all of it, and the
        // larger need wins. An area of 40 by 64 at 600x960 has aspect 0.625, so 40 / 0.625 = 64,
        // half of that is 32, and the 5 percent margin makes it 33.6.
        camera->set_orthographicSize(std::max(mapper.area.height, mapper.area.width / aspect) / 2 * 1.05f);
    }
}

void AddMarkers(GeoLocator& locator) {
    for (engine::Transform* child : locator.transform().children()) {
        engine::SceneObject* object = child->sceneObject();
        // Children that are no pins are passed over, and so are pins that already have a sprite,
        // such as ones from a loaded scene, which keep their own look.
        if (!object->GetComponent<GeoPin>() || object->GetComponent<engine::SpriteRenderer>()) continue;
        auto* marker = object->AddComponent<engine::SpriteRenderer>();
        marker->set_shape(engine::SpriteShape::Circle);
        marker->set_size({1.2f, 1.2f});
        // Blue marks a pin whose address was found; grey marks one without results, which
        // ProcessResponse put at the origin.
        const bool found = !object->GetComponent<GeoPin>()->result().response.results.empty();
        marker->set_color(found ? engine::Color{0.2f, 0.42f, 0.82f, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1});
        marker->set_sortingOrder(10);
    }
}

// A float as the JSON number of its shortest decimal form (48.11, not 48.11000061035156).
double Plain(float value) {
    // to_chars without a precision writes the shortest text that reads back as the same float, and
    // 32 characters are enough for that. It adds no terminator, so the string is built from the
    // range up to end.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

nlohmann::ordered_json Point(engine::Vector3 p) {
    return nlohmann::ordered_json::array({Plain(p.x), Plain(p.y), Plain(p.z)});
}

// The pins are read from the locator's children instead of from the run, so pins that came with a
// loaded scene are listed too. The ordered JSON type keeps the fields in the order they are set
// here.
nlohmann::ordered_json PinsAndRoute(GeoLocator& locator) {
    nlohmann::ordered_json pins = nlohmann::ordered_json::array();
    for (engine::Transform* child : locator.transform().children()) {
        const GeoPin* pin = child->sceneObject()->GetComponent<GeoPin>();
        // A pin may be marked for destruction and still hang under the locator until it is
        // removed; it must not be reported.
        if (!pin || child->sceneObject()->IsDestroyRequested()) continue;
        const GeocodingResult& r = pin->result();
        const bool found = !r.response.results.empty();
        const engine::Vector3 p = child->position();
        nlohmann::ordered_json entry;
        entry["id"] = r.id;
        entry["name"] = child->sceneObject()->name();
        entry["address"] = r.address;
        entry["found"] = found;
        // Without a result there are no coordinates to give, so lat and lng are left out, and a
        // reader of the file should look at found first.
        if (found) {
            const LatLng place = r.response.results.front().geometry.location;
            entry["lat"] = Plain(place.lat);
            entry["lng"] = Plain(place.lng);
        }
        entry["position"] = Point(p);
        pins.push_back(std::move(entry));
    }
    nlohmann::ordered_json route = nlohmann::ordered_json::array();
    // These are the points of the drawn line, not the spline's control points. The list stays
    // empty when the locator has no route or the route's object has no line renderer.
    if (RouteRenderingSample* sample = locator.route())
        if (auto* line = sample->sceneObject()->GetComponent<engine::LineRenderer>())
            for (const engine::Vector3& p : line->positions()) route.push_back(Point(p));
    nlohmann::ordered_json out;
    out["pins"] = std::move(pins);
    out["route"] = std::move(route);
    return out;
}

bool TryWrite(const std::string& path, const std::string& text, std::ostream& err) {
    if (engine::Files::TryWriteReplacing(path, text)) return true;
    err << "morvella_geo: cannot write " << path << "\n";
    return false;
}

// A scene file is loaded as the scene "GeoRoute" from a folder of its own.
class SceneFileMount {
public:
    static constexpr const char* kName = "GeoRoute";
    bool TryMount(const std::string& file, std::ostream& err) {
        // mkdtemp writes the folder's real name over the six X characters, so the pattern has to
        // be a string that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-geo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            err << "morvella_geo: cannot make a temporary folder\n";
            return false;
        }
        // Kept as soon as the folder exists, so the destructor removes it even when the copy below
        // fails.
        _folder = pattern;
        std::error_code error;
        std::filesystem::create_directories(_folder / "scenes", error);
        // The copy sets the error code anew, so the test below sees only its outcome. That is
        // enough, since the copy cannot succeed if the scenes folder was not made.
        std::filesystem::copy_file(file, _folder / "scenes" / (std::string(kName) + ".json"), error);
        if (error) {
            err << "morvella_geo: cannot read the scene " << file << "\n";
            return false;
        }
        engine::Assets::Mount("geo scene", _folder, {std::string("scenes/") + kName + ".json"});
        return true;
    }
    // An empty path means no folder was made and there is nothing to undo. The mount is taken away
    // before the files it points to are deleted.
    ~SceneFileMount() {
        if (_folder.empty()) return;
        engine::Assets::Unmount("geo scene", true);
        std::error_code error;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program; a folder that cannot be removed stays behind silently.
        std::filesystem::remove_all(_folder, error);
    }

private:
    std::filesystem::path _folder;
};

}  // namespace

// The value is copied at once, as a later change of the environment may invalidate the pointer
// from getenv. An unset variable gives nothing and a set but empty one gives an empty string;
// RunGeoTool refuses both.
std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// Returns 0 on success or after the help text, 2 for each refusal before the run starts, and 1
// when an output could not be written. The environment comes in as a function, so a caller can
// supply the key without touching the process.
int RunGeoTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const EnvironmentLookup& environment) {
    Options o;
    if (auto exit = Parse(arguments, o, out, err)) return *exit;

    // The key first: without a usable one nothing is read or sent.
    const std::optional<std::string> key = environment(kKeyVariable);
    if (!key || key->empty()) {
        err << "morvella_geo: set " << kKeyVariable << " to the geocoding account's key; nothing was sent\n";
        return 2;
    }
    if (!GeoCoder::IsValidKey(*key)) {
        err << "morvella_geo: " << kKeyVariable << " holds more than letters and digits; nothing was sent\n";
        return 2;
    }

    // Held by a shared pointer because the locator shares ownership of the list once set_locations
    // is called.
    auto places = std::make_shared<GeoLocationListObject>();
    if (!TryReadFields(o.places, *places, err)) return 2;
    LatLngMapper fileMapper;
    if (!o.mapperFile.empty() && !TryReadFields(o.mapperFile, fileMapper, err)) return 2;

    engine::Application::set_isHeadless(true);
    engine::Files::SetAssetFolder(o.assets);
    engine::EngineOptions engineOptions;
    engineOptions.assetFolder = o.assets;
    engine::Engine engine(engineOptions);
    engine::DisplayOptions display;
    display.width = o.width;
    display.height = o.height;
    display.windowed = false;
    display.title = "morvella_geo";
    display.drawEvery = 0;
    engine::Screen::Configure(display);

    // Declared after the engine, so it is destroyed first and the unmounting happens while the
    // engine still exists. It has to live until the function returns, as the loaded scene came
    // from its folder.
    SceneFileMount mount;
    if (!o.sceneIn.empty()) {
        if (!mount.TryMount(o.sceneIn, err)) return 2;
        engine::SceneManager::LoadScene(SceneFileMount::kName);
        if (!engine::SceneManager::GetActiveScene().IsValid()) {
            err << "morvella_geo: the scene " << o.sceneIn << " did not load\n";
            return 2;
        }
    } else {
        engine::SceneManager::LoadScene("", engine::LoadSceneMode::Single);
        BuildDefaultScene();
    }
    // If a scene holds several locators, only the first one found is run and reported.
    GeoLocator* locator = engine::FindFirstObjectOfType<GeoLocator>();
    GeoCoder* coder = locator ? locator->geoCoder() : nullptr;
    if (!locator || !coder) {
        err << "morvella_geo: the scene holds no GeoLocator with its GeoCoder\n";
        return 2;
    }

    // Settings go from general to specific: the scene's mapper, replaced as a whole by the
    // --mapper file, then single parts by --area, --min and --max. Giving --mapper with --min thus
    // changes just that one corner of the file's mapper.
    LatLngMapper mapper = o.mapperFile.empty() ? locator->mapper() : fileMapper;
    if (o.area) mapper.area = *o.area;
    if (o.minCorner) mapper.minLatLng = *o.minCorner;
    if (o.maxCorner) mapper.maxLatLng = *o.maxCorner;
    std::string why;
    if (!mapper.IsUsable(&why)) {
        err << "morvella_geo: " << why << " (no division by a zero span); nothing was sent\n";
        return 2;
    }
    if (!o.baseUrl.empty()) coder->set_URL(o.baseUrl);
    if (!o.appendFormat.empty()) coder->set_AppendFormat(o.appendFormat);
    // Checked on the coder after the override, so an address from the scene file has to pass the
    // same test as one from the command line.
    if (!GeoCoder::IsAllowedBaseUrl(coder->URL(), &why)) {
        err << "morvella_geo: " << why << "; nothing was sent\n";
        return 2;
    }
    coder->set_ApiKey(*key);
    // Unlike the address and the query format, the timeout is set even when the option is missing,
    // so the default of 30 seconds replaces the scene's own value.
    coder->set_timeoutSeconds(o.timeoutSeconds);
    locator->set_mapper(mapper);
    locator->set_locations(places);
    if (!o.nameFormat.empty()) locator->set_nameFormat(o.nameFormat);

    // Must come before Locate, or it could take away pins of the new run.
    if (o.clear) locator->RemoveChildren();
    locator->Locate();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Frames are stepped with the time that really passed, and the 2 ms sleep keeps the wait from
    // using a whole core. A quit request ends the loop early; the pins placed by then are still
    // reported and written.
    while (locator->isLocating() && !engine.quitRequested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = Clock::now();
        engine.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    // One more frame lets the destroyed pins of --clear go.
    engine.Frame(1.0 / 60.0);

    // A failed output only changes the exit code, so the outputs after it are still tried.
    int exitCode = 0;
    const nlohmann::ordered_json result = PinsAndRoute(*locator);
    out << "morvella_geo: " << result["pins"].size() << " pin(s), " << result["route"].size()
        << " route point(s)\n";
    // The text is scrubbed as a whole, so a key that turns up in a name or an address is masked
    // too.
    if (!o.out.empty() && !TryWrite(o.out, coder->Scrub(result.dump(1)) + "\n", err)) exitCode = 1;
    if (!o.sceneOut.empty()) {
        nlohmann::json scene;
        scene["objects"] = nlohmann::json::array();
        // Only root objects are written here, and those already marked for destruction are left
        // out so that they do not return with the saved scene.
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects())
            if (!root->IsDestroyRequested()) scene["objects"].push_back(engine::WriteObject(*root));
        if (!TryWrite(o.sceneOut, coder->Scrub(scene.dump(1)) + "\n", err)) exitCode = 1;
    }
    if (!o.png.empty()) {
        // Done after the scene file is written, so the markers and the camera made for the picture
        // do not end up in it.
        AddMarkers(*locator);
        FrameCamera(mapper, o.width, o.height);
        // The order counts: the picture is asked for first, the next frame runs with that request
        // in place, and only then is the capture taken.
        engine::Graphics::RequestPicture();
        engine.Frame(1.0 / 60.0);
        if (!engine::ScreenCapture::TryCaptureScreenshot(o.png)) {
            err << "morvella_geo: the picture could not be written to " << o.png << "\n";
            exitCode = 1;
        }
    }
    engine.Quit();
    return exitCode;
}

}  // namespace morvella::geo
