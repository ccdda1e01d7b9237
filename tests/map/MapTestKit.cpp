/*
 * Builds the scene that the map tests run in and keeps a log of what the map code asks of it. The
 * rig starts a harness, installs save settings, publishes pins, a route and game settings as
 * assets, then loads the scene and looks up the recorders in it. As a test steps the clock, map
 * code calls the recorders, and many of those calls become timeline lines through Note, stamped
 * with the time since the last clear. The timeline, assets, save store and main settings are
 * reached through statics, so two rigs alive at once would overwrite each other's route and
 * settings.
 */
#include "map/MapTestKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapProgressDirector.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MultiPathRailer.h"

namespace morvella::testing {
namespace {

// The clock reading that counts as zero for the timeline. ClearTimeline moves it, and Note
// subtracts it.
double& TimelineStart() {
    static double start = 0;
    return start;
}

double RealNow() {
    return engine::Engine::Current().clock().realtime;
}

// Leaves z out, so a wrong z does not show in the log.
std::string Point(engine::Vector3 p) {
    return "(" + Number(p.x) + "," + Number(p.y) + ")";
}

}  // namespace

// Registration lets scene and template data name these classes by type string, as the pin
// templates below do with the recording viewer and observer.
MV_REGISTER_COMPONENT(MapRecordingController);
MV_REGISTER_COMPONENT(MapRecordingAdjuster);
MV_REGISTER_COMPONENT(MapRecordingRailer);
MV_REGISTER_COMPONENT(MapRecordingViewer);
MV_REGISTER_COMPONENT(MapRecordingObserver);
MV_REGISTER_COMPONENT(MapRecordingMenu);
MV_REGISTER_COMPONENT(MapRecordingSubtitle);
MV_REGISTER_COMPONENT(MapRecordingSender);

std::vector<Moment>& Timeline() {
    static std::vector<Moment> timeline;
    return timeline;
}

// Empties the log and moves its zero together, so the remaining stamps share one starting point.
void ClearTimeline() {
    Timeline().clear();
    TimelineStart() = RealNow();
}

void Note(std::string what) {
    Timeline().push_back({RealNow() - TimelineStart(), std::move(what)});
}

std::vector<std::string> TimelineLines() {
    std::vector<std::string> lines;
    for (const Moment& m : Timeline()) lines.push_back(m.what);
    return lines;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1000) / 1000);
    return text;
}

// Maps sizes 10 to 30 onto levels 0 to 1, so 16 gives 0.3; sizes outside that range end at 0 or 1.
float MapRecordingController::ConvertZoomLevel(float size) {
    return std::clamp((size - 10) / 20, 0.0f, 1.0f);
}

// The inverse of ConvertZoomLevel inside the range: level 0.5 gives 20, and ConvertZoomLevel(20)
// gives 0.5 again.
float MapRecordingController::ConvertCameraSize(float zoomLevel) {
    return 10 + 20 * std::clamp(zoomLevel, 0.0f, 1.0f);
}

// Uses the same limits as the two conversions, so a clamped size survives the trip to a level and
// back.
float MapRecordingController::ClampCameraSize(float size) {
    return std::clamp(size, 10.0f, 30.0f);
}

// Stores and logs the clamped level, so an argument of 1.5 appears as 1.
void MapRecordingController::SetCamearZoomLevelImmediate(float zoomLevel) {
    level = std::clamp(zoomLevel, 0.0f, 1.0f);
    Note("level " + Number(level));
}

void MapRecordingController::SetParametersImmediately(engine::Vector3 p, float zoomLevel) {
    position = p;
    level = std::clamp(zoomLevel, 0.0f, 1.0f);
    Note("camera at " + Point(p) + " level " + Number(level));
}

// Returning null imitates a missing camera for the code under test, while the component stays in
// the scene and the rig's own camera pointer stays set.
engine::Camera* MapRecordingAdjuster::GetCamera() {
    return withCamera ? sceneObject()->GetComponent<engine::Camera>() : nullptr;
}

// This and the three methods below log the request and leave the real camera alone. It therefore
// keeps its size of 20, and later framing sums do not depend on earlier moves.
void MapRecordingAdjuster::SetPosition(engine::Vector3 p, float seconds) {
    Note("move " + Point(p) + " over " + Number(seconds));
}

void MapRecordingAdjuster::SetPositionImmediately(engine::Vector3 p) {
    Note("move " + Point(p) + " now");
}

void MapRecordingAdjuster::SetCameraSize(float size, float seconds) {
    Note("size " + Number(size) + " over " + Number(seconds));
}

void MapRecordingAdjuster::SetCameraSizeImmediately(float size) {
    Note("size " + Number(size) + " now");
}

// The label comes from the scene data and begins each line, which tells the back railer's moves
// from the front one's.
void MapRecordingRailer::Reflect(engine::Reflector& r) {
    r("label", label);
}

std::string MapRecordingViewer::Name() const {
    return sceneObject()->name();
}

void MapRecordingViewer::Reflect(engine::Reflector& r) {
    r("showSeconds", showSeconds);
}

// Sets the state and writes the line before waiting, so the stamp marks the start of the show.
// ShowImmediate writes no line, so a pin shown at once can be told from one shown over time.
engine::Routine MapRecordingViewer::Show() {
    ShowImmediate();
    Note(Name() + " show");
    engine::WaitForSecondsRealtime wait(showSeconds);
    co_await wait;
}

engine::Routine MapRecordingViewer::Hide() {
    HideImmediate();
    Note(Name() + " hide");
    engine::WaitForSecondsRealtime wait(showSeconds);
    co_await wait;
}

void MapRecordingViewer::SetNewWaypointMode(bool flag) {
    badge = flag;
    Note(Name() + (flag ? " badge on" : " badge off"));
}

void MapRecordingMenu::Reflect(engine::Reflector& r) {
    r("label", label);
}

// Logs a line on each side of the wait, so the stamps show how long the banner held up its caller.
// A null animator() is logged as being without a chapter.
engine::Routine MapRecordingSubtitle::Show() {
    Note("subtitle " + (animator() ? animator()->sceneObject()->name() : std::string("without a chapter")) +
         " shown");
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    Note("subtitle hidden");
}

// Keeps the full parameters but logs the first value alone. There must be at least one parameter,
// and the first one inserted must be a string, since get throws on another type.
void MapRecordingSender::SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    sent.push_back(parameters);
    Note("event " + name + " " + parameters.begin()->get<std::string>());
}

// Each waypoint lies 8 up or 6 across from the one before, so the sums stay easy: S1 to S2 is 6 by
// 8 with its midpoint at (3, 4).
std::vector<WaypointSpec> SixWaypoints() {
    return {
        {.id = "S1", .position = {0, 0}, .pathPosition = 0.1f, .order = 2},
        {.id = "C1",
         .type = WaypointType::Checkpoint,
         .position = {0, 8},
         .pathPosition = 0.2f,
         .order = 2,
         .required = 5},
        {.id = "S2", .position = {6, 8}, .pathPosition = 0.3f, .order = 2},
        {.id = "C2", .type = WaypointType::Checkpoint, .position = {6, 16}, .pathPosition = 0.4f, .order = 1},
        {.id = "S3", .enabled = false, .position = {12, 16}, .pathPosition = 0.5f},
        {.id = "E", .type = WaypointType::CreditCheckpoint, .position = {12, 24}, .pathPosition = 0.6f},
    };
}

MapRig::MapRig(std::vector<WaypointSpec> specs, int width, int height, const std::string& scene) {
    // The harness comes first because the later steps, down to the clock reading in ClearTimeline,
    // work on the running engine.
    _harness = std::make_unique<Harness>(
        HarnessOptions{.screenWidth = width, .screenHeight = height, .privateDataFolder = true});
    // Drops a record cached by an earlier rig, so that this one starts from its own private
    // folder.
    SaveDataStream::Forget();
    auto cipher = std::make_shared<SaveDataStreamSettings>();
    cipher->set_key("MapRigKey0123456");
    cipher->set_iv("MapRigIv01234567");
    SaveDataStream::set_settings(cipher);

    auto list = std::make_shared<MapWaypointDataList>();
    for (const WaypointSpec& spec : specs) {
        const std::string pin = "test/map/pins/" + spec.id;
        // Builds the template for a main pin or a decoration. Real pins carry no
        // MapRecordingViewer, so Viewers() does not list them.
        auto pinJson = [&spec](const std::string& name, engine::Vector3 p) {
            if (spec.realPin)
                return nlohmann::json{{"name", name},
                                      {"position", {p.x, p.y, p.z}},
                                      {"components",
                                       {{{"type", "RectTransform"}, {"_sizeDelta", {2, 2}}},
                                        {{"type", "Canvas"}, {"_renderMode", 2}},
                                        {{"type", "Image"}},
                                        {{"type", "Button"}},
                                        {{"type", "MapWaypoint"}, {"viewer", "."}, {"observer", "."}},
                                        {{"type", "MapWaypointViewer"}, {"rootViewer", "./Root"}},
                                        {{"type", "MapWaypointObserver"}, {"actioinTrigger", "."}}}},
                                      {"children", {{{"name", "Root"}}}}};
            return nlohmann::json{{"name", name},
                                  {"position", {p.x, p.y, p.z}},
                                  {"components",
                                   {{{"type", "MapWaypoint"}, {"viewer", "."}, {"observer", "."}},
                                    {{"type", "MapRecordingViewer"}},
                                    {{"type", "MapRecordingObserver"}}}}};
        };
        nlohmann::json subs = nlohmann::json::array();
        for (int i = 0; i < spec.decorations; ++i) {
            const std::string name = spec.id + " deco " + std::to_string(i);
            // Decorations stand one unit to the right of the main pin, all at the same spot, and
            // are told apart by names such as "S2 deco 0".
            engine::Assets::Put("test/map/pins/" + name, std::make_shared<engine::Template>(pinJson(
                                                             name, spec.position + engine::Vector3{1, 0})));
            subs.push_back("test/map/pins/" + name);
        }
        engine::Assets::Put(pin, std::make_shared<engine::Template>(pinJson(spec.id, spec.position)));
        auto w = std::make_shared<MapWaypointData>();
        engine::ReadContext context("test route");
        // The data is filled through its serialized field names, so renaming a field there means
        // changing the key here too.
        nlohmann::json fields{{"_id", spec.id},
                              {"_waypointType", static_cast<int>(spec.type)},
                              {"_enabled", spec.enabled},
                              {"_pathPosition", spec.pathPosition},
                              {"_orderInDirectionCameraFocus", spec.order},
                              {"_numOfRequiredStar", spec.required},
                              {"_chapterIdx", spec.chapterIdx},
                              {"_showChapter", spec.showChapter},
                              {"_willNeverShowChapterAfterCleared", spec.neverShowChapterAgain},
                              {"_subWaypoints", subs}};
        // The pin template is published either way; withPin decides whether the waypoint refers to
        // it.
        if (spec.withPin) fields["_mainWaypoint"] = pin;
        engine::ReadFields(fields, *w, context);
        const std::string path = "test/map/waypoints/" + spec.id;
        engine::Assets::Put(path, w);
        ReorderableObjectList::Item item;
        item.value = engine::AssetRef(path);
        // The order of the specs becomes the order of the route, which decides what counts as up
        // to or after a waypoint.
        list->list().items.push_back(item);
    }
    engine::Assets::Put("test/map/Route", list);
    auto settings = std::make_shared<MVGameSettings>();
    engine::ReadContext context("test settings");
    engine::ReadFields(nlohmann::json{{"_waypointDataList", "test/map/Route"}}, *settings, context);
    MVGameSettings::set_main(settings);
    // Taken through the settings, so the tests and the map code look at the same list.
    route = settings->waypointDataList().get();

    // The scene loads after the settings, route and save store are in place, so components that
    // read them while starting find them.
    _harness->Load(scene);
    controller = engine::FindFirstObjectOfType<MapRecordingController>();
    adjuster = engine::FindFirstObjectOfType<MapRecordingAdjuster>();
    // A scene without this object leaves the pointer null, so tests using another scene must check
    // for it.
    if (engine::SceneObject* o = engine::FindObject("Route/Back"))
        back = o->GetComponent<MapRecordingRailer>();
    if (engine::SceneObject* o = engine::FindObject("Route/Front"))
        front = o->GetComponent<MapRecordingRailer>();
    subtitle = engine::FindFirstObjectOfType<MapRecordingSubtitle>();
    sender = engine::FindFirstObjectOfType<MapRecordingSender>();
    manager = MapWaypointManager::instance();
    director = MapProgressDirector::instance();
    // Prefers the camera beside the recording adjuster, the one GetCamera returns, and falls back
    // to the first camera in scenes without that adjuster.
    camera = adjuster ? adjuster->sceneObject()->GetComponent<engine::Camera>()
                      : engine::FindFirstObjectOfType<engine::Camera>();
    pinsRoot = engine::FindObject("Pins");
    // Drops lines written while the scene loaded, so a test's log starts with its own calls.
    ClearTimeline();
}

MapRig::~MapRig() {
    // Runs before the harness member is destroyed, so the scene is torn down with no main settings
    // set.
    MVGameSettings::set_main(nullptr);
}

PlayerSaveData& MapRig::save() {
    // Dereferences without a check, so a record must be obtainable. Take a new reference after
    // Reload instead of keeping an old one.
    return *SaveDataStream::TryGetOrLoadPlayerSaveData();
}

PlayerSaveData& MapRig::Reload() {
    SaveDataStream::Forget();
    // The key and iv must match those in the constructor, or the file written earlier could not be
    // read back.
    auto cipher = std::make_shared<SaveDataStreamSettings>();
    cipher->set_key("MapRigKey0123456");
    cipher->set_iv("MapRigIv01234567");
    SaveDataStream::set_settings(cipher);
    return save();
}

void MapRig::Step(double seconds) {
    const double frame = 1.0 / 60.0;
    // Rounds up to whole frames: 0.6 seconds is 36 frames and 0.61 is 37. The small subtraction
    // stops a quotient just above 36 from adding a frame.
    _harness->Step(static_cast<int>(std::ceil(seconds / frame - 1e-6)));
}

// Looks at direct children of the pins root and skips those without a recording viewer. Two pins
// with the same name share one entry, the later child winning. The pointers are not owned and last
// as long as the pins.
std::map<std::string, MapRecordingViewer*> MapRig::Viewers() const {
    std::map<std::string, MapRecordingViewer*> viewers;
    for (engine::Transform* child : pinsRoot->transform().children())
        if (auto* v = child->sceneObject()->GetComponent<MapRecordingViewer>()) viewers[v->Name()] = v;
    return viewers;
}

}  // namespace morvella::testing
