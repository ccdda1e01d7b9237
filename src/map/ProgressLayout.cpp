/*
 * Lays the map out from progress ids read from the save. Both layouts check an id with FindSaved
 * before using it, so an unknown id drops only the steps that depend on it. Applying the zoom
 * level to the pins comes last and runs in every case.
 */
#include "map/ProgressLayout.h"

#include "engine/core/Log.h"
#include "map/BaseMapCameraController.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"

namespace morvella::ProgressLayout {
namespace {

const engine::Logger log{"map"};

}  // namespace

// A missing route ends in the same warning and null as an unknown id.
std::shared_ptr<MapWaypointData> FindSaved(std::string_view id, std::string_view what) {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    std::shared_ptr<MapWaypointData> w = route ? route->GetWaypointData(id) : nullptr;
    if (!w)
        log.Warning("the saved {} progress id '{}' names no waypoint of the route; its step is skipped", what,
                    id);
    return w;
}

void PlaceCameraAt(std::string_view id) {
    std::optional<engine::Vector3> p = MapSceneUtilities::GetWaypointPosition(id);
    BaseMapCameraController* controller = BaseMapCameraController::instance();
    if (p && controller) controller->SetParametersImmediately(*p, 0);
}

void LayOutToHighest(std::string_view highest) {
    if (std::shared_ptr<MapWaypointData> h = FindSaved(highest, "highest")) {
        MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(highest, true);
        MapSceneUtilities::TrySetNewWaypointMode(highest, true);
        MapSceneUtilities::RailFrontPathForId(highest);
        // When the highest waypoint is itself a checkpoint, the one after it is not shown here.
        if (!WaypointTypeHelper::IsCheckpoint(h->waypointType()))
            MapSceneUtilities::ShowNextCheckpointWithId(highest);
    }
    MapSceneUtilities::SetWaypointsZoomLevel();
}

void LayOutFinishedRoute(std::string_view highest, std::string_view current) {
    if (FindSaved(highest, "highest")) {
        MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(highest, true);
        MapSceneUtilities::RailFrontPathForId(highest);
    }
    // The camera moves before the pins take their zoom level, since PlaceCameraAt changes the zoom
    // they follow.
    if (FindSaved(current, "current")) PlaceCameraAt(current);
    MapSceneUtilities::SetWaypointsZoomLevel();
}

}  // namespace morvella::ProgressLayout
