/*
 * Turns waypoint ids and map points into camera moves, pins, route drawing and menu or input
 * state. Camera framings share one path: places are looked up, Frame works out a clamped position
 * and size, and then ApplyImmediately jumps there or StartEasing begins a timed move that a
 * routine waits out. The controller's zoom level is set last, from the size that was asked for, so
 * both ways end in the same state. No state is kept here; it lives in the instances that are
 * called.
 */
#include "map/MapSceneUtilities.h"

#include <cmath>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplatePlacement.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "map/BaseMapCameraAdjuster.h"
#include "map/BaseMapCameraController.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MultiPathRailer.h"
#include "map/WaypointTypeHelper.h"

namespace morvella {
namespace {

// A target for the camera. Frame leaves z at 0, while AdjustCameraToSeeWaypoint puts in the
// waypoint's own z.
struct Framing {
    engine::Vector3 position;
    float size = 0;
};

// The framing of two places, its size kept within the camera's range.
Framing Frame(engine::Vector3 a, engine::Vector3 b, float margin) {
    BaseMapCameraAdjuster* adjuster = BaseMapCameraAdjuster::instance();
    Framing f;
    // Without an adjuster the camera is null, which yields the origin and size 0; that size still
    // goes through the clamp below.
    MapSceneUtilities::CalcCameraParametersToSeePositions(adjuster ? adjuster->GetCamera() : nullptr, a, b,
                                                          margin, f.position, f.size);
    f.position.z = 0;
    // Clamped before anyone uses it, so the size the camera moves to and the size later turned
    // into a zoom level are the same number.
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        f.size = controller->ClampCameraSize(f.size);
    return f;
}

// Once the camera has reached a size, the controller takes that size's level, so the level
// it publishes (and the pins' zoom, and the next pinch) match the camera.
void TakeLevelOfSize(float size) {
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetCamearZoomLevelImmediate(controller->ConvertZoomLevel(size));
}

// The camera gets its size first and the controller its level second, the order the eased routines
// follow too.
void ApplyImmediately(const Framing& f) {
    if (BaseMapCameraAdjuster* adjuster = BaseMapCameraAdjuster::instance()) {
        adjuster->SetPositionImmediately(f.position);
        adjuster->SetCameraSizeImmediately(f.size);
    }
    TakeLevelOfSize(f.size);
}

// Returns at once and leaves the controller's level alone. A caller has to wait `seconds` and then
// call TakeLevelOfSize, or the level stays at its old value.
void StartEasing(const Framing& f, float seconds) {
    if (BaseMapCameraAdjuster* adjuster = BaseMapCameraAdjuster::instance()) {
        adjuster->SetPosition(f.position, seconds);
        adjuster->SetCameraSize(f.size, seconds);
    }
}

// Pins come up at level 1, whatever the camera's level is; SetWaypointsZoomLevel brings them in
// line with the camera.
void ShowPinsAtOnce(const std::shared_ptr<MapWaypointData>& waypoint) {
    if (MapWaypointManager* manager = MapWaypointManager::instance())
        manager->InstantiateAndShowImmediateWaypints(waypoint, 1);
}

}  // namespace

MapWaypointDataList* MapSceneUtilities::Route() {
    const MVGameSettings* settings = MVGameSettings::main();
    // The raw pointer carries no ownership, so the callers here use it within a single call and do
    // not store it.
    return settings ? settings->waypointDataList().get() : nullptr;
}

float MapSceneUtilities::GetZoomLevel() {
    BaseMapCameraController* controller = BaseMapCameraController::instance();
    return controller ? controller->GetZoomLevel() : 0;
}

void MapSceneUtilities::SetWaypointsZoomLevel() {
    if (MapWaypointManager* manager = MapWaypointManager::instance()) manager->SetZoomLevel(GetZoomLevel());
}

// The pins get the value passed in, not one read back from the controller, and they get it even
// when there is no controller.
void MapSceneUtilities::SetZoomLevelToCamera(float zoomLevel) {
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetCamearZoomLevelImmediate(zoomLevel);
    if (MapWaypointManager* manager = MapWaypointManager::instance()) manager->SetZoomLevel(zoomLevel);
}

void MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(std::string_view id,
                                                                          bool ignoreClearedCheckpoint) {
    MapWaypointDataList* route = Route();
    if (!route) return;
    const int last = route->GetWaypointIdx(id);
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // The end is inclusive: an id at raw index 3 visits 0 to 3, and the -1 of an unknown id runs
    // no pass.
    for (int i = 0; i <= last; ++i) {
        std::shared_ptr<MapWaypointData> w = route->GetAt(i);
        if (!w || !w->enabled()) continue;
        // This applies to `id` itself as well, so a target checkpoint that is already cleared gets
        // no pins. Stages are never skipped by this test.
        if (ignoreClearedCheckpoint && WaypointTypeHelper::IsCheckpoint(w->waypointType()) &&
            data->IsCheckpointCleared(w->id()))
            continue;
        ShowPinsAtOnce(w);
    }
}

void MapSceneUtilities::RailFrontPathForId(std::string_view id) {
    MapWaypointDataList* route = Route();
    std::shared_ptr<MapWaypointData> w = route ? route->GetWaypointData(id) : nullptr;
    MultiPathRailer* railers = MultiPathRailer::instance();
    // Any missing piece leaves the drawn route as it was, and the caller is not told.
    if (!w || !railers || !railers->front()) return;
    railers->front()->Rail(w->pathPosition());
}

bool MapSceneUtilities::ShowNextCheckpointWithId(std::string_view id) {
    MapWaypointDataList* route = Route();
    std::shared_ptr<MapWaypointData> c = route ? route->GetNextCheckpointData(id) : nullptr;
    if (!c) return false;
    ShowPinsAtOnce(c);
    MultiPathRailer* railers = MultiPathRailer::instance();
    if (railers && railers->back()) railers->back()->Rail(c->pathPosition());
    // True means that a checkpoint was found; its pins or the route ahead may still be undrawn
    // when the manager or the back railer is absent.
    return true;
}

std::optional<engine::Vector3> MapSceneUtilities::GetWaypointPosition(std::string_view id) {
    MapWaypointDataList* route = Route();
    std::shared_ptr<MapWaypointData> w = route ? route->GetWaypointData(id) : nullptr;
    if (!w || !w->mainWaypoint()) return std::nullopt;
    engine::Vector3 local;
    if (!engine::TryReadRootPosition(*w->mainWaypoint(), local)) return std::nullopt;
    MapWaypointManager* manager = MapWaypointManager::instance();
    engine::Transform* root = manager ? manager->rootWaypoints() : nullptr;
    // With a root moved by (10, 0, 0) and neither turned nor scaled, local (2, 3, 0) becomes (12,
    // 3, 0). Without a root the local position is returned unchanged.
    return root ? root->TransformPoint(local) : local;
}

void MapSceneUtilities::TrySetNewWaypointMode(std::string_view id, bool isNewWaypoint) {
    MapWaypointManager* manager = MapWaypointManager::instance();
    if (!manager) return;
    // Taking the badge off needs no save data, so this returns before any is loaded.
    if (!isNewWaypoint) {
        manager->SetNewWaypointMode(id, false);
        return;
    }
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const StageSaveData* record = data->stageSaveDataList().GetStageSaveData(id);
    // A stage with a count above 0, or with no record, is left as it is: asking for the badge
    // never takes an existing one off.
    if (record && record->scoreAchievement().num() <= 0) manager->SetNewWaypointMode(id, true);
}

void MapSceneUtilities::AdjustCameraToSeeWaypointsImmediately(const MapWaypointData& a,
                                                              const MapWaypointData& b, float margin) {
    std::optional<engine::Vector3> pa = GetWaypointPosition(a.id());
    std::optional<engine::Vector3> pb = GetWaypointPosition(b.id());
    // Both places are needed; if either is unknown the camera and its level stay untouched.
    if (!pa || !pb) return;
    ApplyImmediately(Frame(*pa, *pb, margin));
}

void MapSceneUtilities::AdjustCameraPositionAndSizeWithTwoWaypointsImmediately(const MapWaypointData& a,
                                                                               const MapWaypointData& b,
                                                                               float padding) {
    // The same framing under a second name, with `padding` passed as the margin.
    AdjustCameraToSeeWaypointsImmediately(a, b, padding);
}

engine::Routine MapSceneUtilities::AdjustCameraToSeeWaypoints(const std::shared_ptr<MapWaypointData>& a,
                                                              const std::shared_ptr<MapWaypointData>& b,
                                                              float seconds, float margin) {
    std::optional<engine::Vector3> pa = a ? GetWaypointPosition(a->id()) : std::nullopt;
    std::optional<engine::Vector3> pb = b ? GetWaypointPosition(b->id()) : std::nullopt;
    // Ends without waiting, so a caller that awaits this routine carries on without the `seconds`
    // delay.
    if (!pa || !pb) co_return;
    const Framing f = Frame(*pa, *pb, margin);
    StartEasing(f, seconds);
    // The wait does not ask the adjuster whether the move is done; only the shared `seconds` ties
    // the two together, so both must get the same value.
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    // Held back until after the wait, since the level is taken at once and would otherwise run
    // ahead of a camera still on its way. `f` lives in the coroutine's frame, while the reference
    // parameters are not read again here.
    TakeLevelOfSize(f.size);
}

// The places come by value, so the coroutine holds its own copies. There is no early return: the
// wait runs even when no camera can be moved.
engine::Routine MapSceneUtilities::AdjustCameraToSeePositions(engine::Vector3 a, engine::Vector3 b,
                                                              float seconds, float margin) {
    const Framing f = Frame(a, b, margin);
    StartEasing(f, seconds);
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    TakeLevelOfSize(f.size);
}

engine::Routine MapSceneUtilities::AdjustCameraToSeeWaypoint(const std::shared_ptr<MapWaypointData>& a,
                                                             float zoomLevel, float seconds) {
    std::optional<engine::Vector3> position = a ? GetWaypointPosition(a->id()) : std::nullopt;
    if (!position) co_return;
    BaseMapCameraController* controller = BaseMapCameraController::instance();
    // The size comes from the level, so Frame and its clamp are not used; after the wait the level
    // is worked out again from this same size.
    const Framing f{*position, controller ? controller->ConvertCameraSize(zoomLevel) : 0};
    StartEasing(f, seconds);
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    TakeLevelOfSize(f.size);
}

void MapSceneUtilities::CalcCameraParametersToSeePositions(const engine::Camera* camera, engine::Vector3 a,
                                                           engine::Vector3 b, float margin,
                                                           engine::Vector3& position, float& camSize) {
    // A perspective camera gets the same zero result as a null one, since the sums below need an
    // orthographic size.
    if (!camera || !camera->orthographic()) {
        position = {0, 0, 0};
        camSize = 0;
        return;
    }
    const float dx = std::abs(b.x - a.x);
    const float dy = std::abs(b.y - a.y);
    const float s = camera->orthographicSize();
    const float w = camera->aspect() * s;
    // k scales the current size, which then cancels out. Portrait with s 5, aspect 0.5, dx 3 and
    // margin 1: w is 2.5, k is 5 / 2.5 = 2 and camSize 10. Landscape with s 5, aspect 2, dy 4 and
    // margin 1: k is 6 / 5 = 1.2 and camSize 6. A square view takes the second branch.
    const float k = w < s ? (2 * margin + dx) / w : (2 * margin + dy) / s;
    camSize = k * s;
    position = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

void MapSceneUtilities::ControlMenu(bool top, bool bottom) {
    MapSceneScreenUI* screen = MapSceneScreenUI::instance();
    if (!screen) return;
    // Each menu is tested by itself, so a missing top menu does not keep the bottom one from
    // changing.
    if (BaseMenu* menu = screen->topMenu()) top ? menu->Show() : menu->Hide();
    if (BaseMenu* menu = screen->bottomMenu()) bottom ? menu->Show() : menu->Hide();
}

void MapSceneUtilities::ControlMenuImmediately(bool top, bool bottom) {
    MapSceneScreenUI* screen = MapSceneScreenUI::instance();
    if (!screen) return;
    if (BaseMenu* menu = screen->topMenu()) top ? menu->ShowImmediate() : menu->HideImmediate();
    if (BaseMenu* menu = screen->bottomMenu()) bottom ? menu->ShowImmediate() : menu->HideImmediate();
}

void MapSceneUtilities::SetWaypointInteractable(bool flag) {
    MapWaypointManager* manager = MapWaypointManager::instance();
    // One flag on the pins' shared group, so no pin has to be visited.
    if (engine::CanvasGroup* group = manager ? manager->waypointsGroup() : nullptr)
        group->set_interactable(flag);
}

void MapSceneUtilities::SetShowingFormMode(bool enable) {
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetControllable(!enable);
    // The top menu is shown both on opening and on closing a form. What was visible before is not
    // remembered, so closing shows both menus even if one had been hidden.
    ControlMenu(true, !enable);
    SetWaypointInteractable(!enable);
}

}  // namespace morvella
