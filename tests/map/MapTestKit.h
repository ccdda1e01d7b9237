#pragma once
// Recording stand-ins for the map's bases and a small route to lay out: a camera controller
// with the real conversions (size 10 + 20 x level), an adjuster on a real camera, railers,
// pin viewers, menus, a subtitle and an analytics sender, each writing what it is told, with
// the real time, to one timeline. The route is the six-waypoint list
// [S1, C1, S2, C2, S3 (disabled), E], each with a pin template placed on the map.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/save/PlayerSaveData.h"
#include "engine/core/Math.h"
#include "engine/streams/Subject.h"
#include "map/BaseMapCameraAdjuster.h"
#include "map/BaseMapCameraController.h"
#include "map/BaseMapWaypointObserver.h"
#include "map/BaseMapWaypointViewer.h"
#include "map/BasePathRailer.h"
#include "map/WaypointType.h"
#include "online/BaseAnalyticsHelper.h"
#include "support/Harness.h"
#include "ui/BaseMenu.h"
#include "ui/forms/SubtitleForm.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace morvella {
class MapProgressDirector;
class MapWaypointDataList;
class MapWaypointManager;
}  // namespace morvella

namespace morvella::testing {

struct Moment {
    double seconds;  // real time since the timeline was cleared
    std::string what;
};
std::vector<Moment>& Timeline();
void ClearTimeline();
void Note(std::string what);
/// The timeline's lines alone.
std::vector<std::string> TimelineLines();
/// "2.5" for 2.5, "16" for 16.0.
std::string Number(float value);

class MapRecordingController : public BaseMapCameraController {
public:
    float level = 1;
    bool controllable = true;
    engine::Vector3 position{};
    void SetControllable(bool v) override {
        controllable = v;
        Note(v ? "control on" : "control off");
    }
    float GetZoomLevel() override { return level; }
    float ConvertZoomLevel(float size) override;
    float ConvertCameraSize(float zoomLevel) override;
    float ClampCameraSize(float size) override;
    void SetCamearZoomLevelImmediate(float zoomLevel) override;
    void SetParametersImmediately(engine::Vector3 p, float zoomLevel) override;
};

class MapRecordingAdjuster : public BaseMapCameraAdjuster {
public:
    engine::Camera* GetCamera() override;
    void SetPosition(engine::Vector3 p, float seconds) override;
    void SetPositionImmediately(engine::Vector3 p) override;
    void SetCameraSize(float size, float seconds) override;
    void SetCameraSizeImmediately(float size) override;
    /// Without a camera the framing has nothing to measure.
    bool withCamera = true;
};

class MapRecordingRailer : public BasePathRailer {
public:
    std::string label;
    void Reflect(engine::Reflector& r) override;
    void Rail(float p) override { Note(label + " jump " + Number(p)); }
    void Rail(float p, float seconds) override {
        Note(label + " rail " + Number(p) + " over " + Number(seconds));
    }
};

/// A pin's look: its show and hide take `showSeconds` of real time; its state is kept.
class MapRecordingViewer : public BaseMapWaypointViewer {
public:
    float showSeconds = 0.2f;
    bool shown = false;
    float zoom = -1;
    int stars = -1;
    int required = -1;
    bool coins = false;
    bool badge = false;
    engine::Routine Show() override;
    void ShowImmediate() override { shown = true; }
    engine::Routine Hide() override;
    void HideImmediate() override { shown = false; }
    void SetZoomLevel(float z) override { zoom = z; }
    void SetStarCount(int count) override { stars = count; }
    void SetCoinState(bool flag) override { coins = flag; }
    void SetCheckpointRequired(int count) override { required = count; }
    void SetNewWaypointMode(bool flag) override;
    void Reflect(engine::Reflector& r) override;
    std::string Name() const;
};

class MapRecordingObserver : public BaseMapWaypointObserver {
public:
    engine::Observable<std::shared_ptr<MapWaypointData>> GetClickObservable() override {
        return clicks.AsObservable();
    }
    void SetData(const std::shared_ptr<MapWaypointData>& d) override { data = d; }
    void Tap() { clicks.OnNext(data); }
    engine::Subject<std::shared_ptr<MapWaypointData>> clicks;
    std::shared_ptr<MapWaypointData> data;
};

class MapRecordingMenu : public BaseMenu {
public:
    std::string label;
    void Reflect(engine::Reflector& r) override;
    void Show() override { Note(label + " show"); }
    void ShowImmediate() override { Note(label + " show now"); }
    void Hide() override { Note(label + " hide"); }
    void HideImmediate() override { Note(label + " hide now"); }
};

/// The chapter banner: shows the chosen chapter for `seconds` of real time.
class MapRecordingSubtitle : public SubtitleForm {
public:
    float seconds = 1;
    engine::Routine Show() override;
};

class MapRecordingSender : public BaseAnalyticsHelper {
public:
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    std::vector<nlohmann::ordered_json> sent;
};

/// One waypoint of a test route.
struct WaypointSpec {
    std::string id{};
    WaypointType type = WaypointType::Stage;
    bool enabled = true;
    engine::Vector3 position{};
    float pathPosition = 0;
    int order = 0;
    int required = 0;
    int chapterIdx = 3;
    bool showChapter = true;
    bool neverShowChapterAgain = false;
    /// Decorations made with the main pin.
    int decorations = 0;
    bool withPin = true;
    /// The game's pin parts (button, viewer, observer on a 2 x 2 world-space canvas) instead of
    /// recorders.
    bool realPin = false;
};

/// [S1 (0,0), C1 (0,8), S2 (6,8), C2 (6,16), S3 (12,16, disabled), E (12,24)], route
/// thresholds 0.1 to 0.6, C1 requiring 5 coins, C2 first in camera focus.
std::vector<WaypointSpec> SixWaypoints();

/// A harness with a private data folder, a save store, game settings over a test route, and
/// the map's pieces in one scene: pins root and group, railers, camera controller and
/// adjuster (camera of size 20), screen with menus and subtitle, and the director with its
/// five directions. Portrait 480 x 960 unless told otherwise.
class MapRig {
public:
    explicit MapRig(std::vector<WaypointSpec> route = SixWaypoints(), int width = 480, int height = 960,
                    const std::string& scene = "MapRig");
    ~MapRig();

    Harness& harness() { return *_harness; }
    PlayerSaveData& save();
    /// Forgets the cached record and reads the file again, as the next run would.
    PlayerSaveData& Reload();
    void Step(double seconds);

    MapWaypointDataList* route = nullptr;
    MapRecordingController* controller = nullptr;
    MapRecordingAdjuster* adjuster = nullptr;
    MapRecordingRailer* back = nullptr;
    MapRecordingRailer* front = nullptr;
    MapRecordingSubtitle* subtitle = nullptr;
    MapRecordingSender* sender = nullptr;
    MapWaypointManager* manager = nullptr;
    MapProgressDirector* director = nullptr;
    engine::Camera* camera = nullptr;
    engine::SceneObject* pinsRoot = nullptr;

    /// The pins' viewers by object name ("S2", "S2 deco 0").
    std::map<std::string, MapRecordingViewer*> Viewers() const;

private:
    std::unique_ptr<Harness> _harness;
};

}  // namespace morvella::testing
