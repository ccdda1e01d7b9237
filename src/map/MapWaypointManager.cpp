/*
 * Builds pins from a waypoint's templates, keeps them listed by waypoint id, and forwards later
 * state to their viewers. Both building methods follow one path: reject a known id, make and show
 * the main pin, apply the saved record to it, do the same without the record for each decoration,
 * then register the list. Zoom, badge and hide calls work from the registered lists, so they reach
 * a pin after its waypoint is registered. Clicks travel the other way, from each pin's observer
 * into one shared subject.
 */
#include "map/MapWaypointManager.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "map/MapWaypointData.h"

namespace morvella {
namespace {

const engine::Logger log{"map"};

// A viewer's show or hide, run on the viewer itself so it stops with it.
engine::RoutineHandle RunOnViewer(BaseMapWaypointViewer& viewer, bool show) {
    return viewer.StartRoutine(show ? viewer.Show() : viewer.Hide());
}

}  // namespace

MV_REGISTER_COMPONENT(MapWaypointManager);

void MapWaypointManager::Reflect(engine::Reflector& r) {
    r("rootWaypoints", _rootWaypoints)("waypointsGroup", _waypointsGroup);
}

MapWaypoint* MapWaypointManager::InstantiateWaypoint(const std::shared_ptr<engine::Template>& source,
                                                     const std::shared_ptr<MapWaypointData>& data,
                                                     Pins& pins) {
    // `pins` belongs to the caller and grows only on success, so an early null return leaves it as
    // it was.
    if (!source) return nullptr;
    engine::SceneObject* made = engine::Instantiate(source, rootWaypoints());
    if (!made) return nullptr;
    MapWaypoint* pin = made->GetComponent<MapWaypoint>();
    if (!pin) {
        log.Warning("the pin template '{}' of '{}' carries no MapWaypoint", source->assetPath(), data->id());
        return nullptr;
    }
    // Relays the pin's clicks into the shared subject, so listeners subscribe once here instead of
    // once per pin. A pin without an observer is still made and listed, but its taps are not
    // relayed.
    if (BaseMapWaypointObserver* observer = pin->observer())
        observer->GetClickObservable()
            .Subscribe(
                [this](const std::shared_ptr<MapWaypointData>& tapped) { _clickObservable.OnNext(tapped); })
            .AddTo(this);
    pin->SetData(data);
    pins.emplace_back(pin);
    return pin;
}

void MapWaypointManager::InstantiateAndShowImmediateWaypints(const std::shared_ptr<MapWaypointData>& data,
                                                             float zoomLevel) {
    if (!data || _waypointsDictionary.contains(data->id())) return;
    Pins pins;
    if (MapWaypoint* main = InstantiateWaypoint(data->mainWaypoint(), data, pins)) {
        if (BaseMapWaypointViewer* viewer = main->viewer()) {
            viewer->SetZoomLevel(zoomLevel);
            // The required count is written for Checkpoint alone; the other types, AltCheckpoint
            // included, keep whatever their label shows.
            if (data->waypointType() == WaypointType::Checkpoint)
                viewer->SetCheckpointRequired(data->numOfRequiredStar());
            viewer->ShowImmediate();
        }
        // Decorations get no such call, so stars and the coin mark appear on the main pin alone.
        ApplySaveDataStateToWaypoint(data->id(), *main);
    }
    for (const auto& sub : data->subWaypoints()) {
        MapWaypoint* decoration = InstantiateWaypoint(sub, data, pins);
        if (!decoration) continue;
        if (BaseMapWaypointViewer* viewer = decoration->viewer()) {
            viewer->SetZoomLevel(zoomLevel);
            viewer->ShowImmediate();
        }
    }
    // Registration does not depend on success: if no template produced a pin, the id gets an empty
    // list and later calls for it return at the first check.
    _waypointsDictionary.emplace(data->id(), std::move(pins));
}

engine::Routine MapWaypointManager::InstantiateAndShowWaypoints(
    const std::shared_ptr<MapWaypointData>& source, float zoomLevel) {
    // The parameter is a reference and this coroutine suspends, so it takes its own shared pointer
    // before the first wait; the caller's argument may be gone when it resumes.
    const std::shared_ptr<MapWaypointData> data = source;
    if (!data || _waypointsDictionary.contains(data->id())) co_return;
    Pins pins;
    if (MapWaypoint* main = InstantiateWaypoint(data->mainWaypoint(), data, pins)) {
        // The pin can be destroyed while its show animation runs. The Ref then tests false and the
        // saved state is skipped, where the raw pointer would dangle.
        engine::Ref<MapWaypoint> kept(main);
        if (BaseMapWaypointViewer* viewer = main->viewer()) {
            viewer->SetZoomLevel(zoomLevel);
            if (data->waypointType() == WaypointType::Checkpoint)
                viewer->SetCheckpointRequired(data->numOfRequiredStar());
            engine::RoutineHandle shown = RunOnViewer(*viewer, true);
            // Each wait ends before the next pin is made, so the main pin appears first and the
            // decorations follow one by one in list order.
            co_await shown;
        }
        if (kept) ApplySaveDataStateToWaypoint(data->id(), *kept);
    }
    for (const auto& sub : data->subWaypoints()) {
        MapWaypoint* decoration = InstantiateWaypoint(sub, data, pins);
        if (!decoration) continue;
        if (BaseMapWaypointViewer* viewer = decoration->viewer()) {
            viewer->SetZoomLevel(zoomLevel);
            engine::RoutineHandle shown = RunOnViewer(*viewer, true);
            co_await shown;
        }
    }
    // Until this line runs, GetWaypoints returns null for the id, and zoom or badge calls do not
    // reach these pins.
    _waypointsDictionary.emplace(data->id(), std::move(pins));
}

engine::Routine MapWaypointManager::HideWaypoints(const std::string& source) {
    // Copied for the same reason as in the show routine: the string passed in need not outlive the
    // first wait.
    const std::string id = source;
    const Pins* listed = GetWaypoints(id);
    if (!listed) co_return;
    // A copy of the list, so the loop does not depend on the map entry while it is suspended. Its
    // Refs still turn null when a pin is destroyed, and such pins are skipped.
    const Pins pins = *listed;
    for (const engine::Ref<MapWaypoint>& pin : pins) {
        BaseMapWaypointViewer* viewer = pin ? pin->viewer() : nullptr;
        if (!viewer) continue;
        engine::RoutineHandle hidden = RunOnViewer(*viewer, false);
        co_await hidden;
    }
}

// The map's transparent comparator lets a string_view be looked up without building a string. The
// pointer refers to the map's own entry, which stays in place when other ids are added.
const MapWaypointManager::Pins* MapWaypointManager::GetWaypoints(std::string_view id) const {
    auto it = _waypointsDictionary.find(id);
    return it == _waypointsDictionary.end() ? nullptr : &it->second;
}

void MapWaypointManager::SetZoomLevel(float level) {
    for (auto& [id, pins] : _waypointsDictionary)
        for (const engine::Ref<MapWaypoint>& pin : pins)
            if (BaseMapWaypointViewer* viewer = pin ? pin->viewer() : nullptr) viewer->SetZoomLevel(level);
}

void MapWaypointManager::SetNewWaypointMode(std::string_view id, bool isNewWaypoint) {
    const Pins* pins = GetWaypoints(id);
    if (!pins) return;
    for (const engine::Ref<MapWaypoint>& pin : *pins)
        if (BaseMapWaypointViewer* viewer = pin ? pin->viewer() : nullptr)
            viewer->SetNewWaypointMode(isNewWaypoint);
}

// Without a saved record for the id, or without a viewer, the pin keeps its present look; nothing
// is reset to zero.
void MapWaypointManager::ApplySaveDataStateToWaypoint(std::string_view id, MapWaypoint& waypoint) {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const StageSaveData* record = data->stageSaveDataList().GetStageSaveData(id);
    BaseMapWaypointViewer* viewer = waypoint.viewer();
    if (!record || !viewer) return;
    viewer->SetStarCount(record->scoreAchievement().num());
    // The threshold is strict: a count of 9 gives false and 10 gives true.
    viewer->SetCoinState(record->collection().Count() > 9);
}

}  // namespace morvella
