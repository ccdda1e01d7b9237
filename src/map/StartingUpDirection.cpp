/*
 * Starts the player's progress at the first route entry and presents it. PreSetup writes that
 * entry to the save as both the highest and the current waypoint; Play then places the camera,
 * shows the first pins and, when they are done, those up to the next checkpoint. Both find the
 * entry through FirstEntry and stop when there is none.
 */
#include "map/StartingUpDirection.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MultiPathRailer.h"
#include "map/ProgressLayout.h"

namespace morvella {
namespace {

const engine::Logger log{"map"};

std::shared_ptr<MapWaypointData> FirstEntry() {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    return route ? route->GetAt(0) : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(StartingUpDirection);

void StartingUpDirection::PreSetup() {
    std::shared_ptr<MapWaypointData> w = FirstEntry();
    if (!w) {
        log.Warning("the route is empty: the map has nothing to lay out");
        return;
    }
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    data->stageSaveDataList().AddStageSaveData(w->id());
    data->set_highestProgressID(w->id());
    data->set_currentProgressID(w->id());
    // Saved once, after all three changes, so the stage entry and the two ids that name it are
    // written together.
    SaveDataStream::SaveCachedData();
}

engine::Routine StartingUpDirection::Play() {
    const std::shared_ptr<MapWaypointData> w = FirstEntry();
    if (!w) co_return;
    // The camera is placed first because the pins below are created with the zoom level read from
    // it.
    ProgressLayout::PlaceCameraAt(w->id());
    MultiPathRailer* railers = MultiPathRailer::instance();
    if (railers && railers->front()) railers->front()->Rail(w->pathPosition());
    if (MapWaypointManager* manager = MapWaypointManager::instance()) {
        engine::RoutineHandle shown =
            manager->StartRoutine(manager->InstantiateAndShowWaypoints(w, MapSceneUtilities::GetZoomLevel()));
        co_await shown;
    }
    // Runs after the wait, once the routine showing the first pins has ended.
    MapSceneUtilities::TrySetNewWaypointMode(w->id(), true);

    MapWaypointDataList* route = MapSceneUtilities::Route();
    const std::shared_ptr<MapWaypointData> c = route ? route->GetNextCheckpointData(w->id()) : nullptr;
    if (!c) {
        log.Warning("no checkpoint follows the first waypoint '{}': nothing ahead is revealed", w->id());
        co_return;
    }
    // The instance is read again because frames may have passed during the wait above.
    railers = MultiPathRailer::instance();
    // Only the back path jumps ahead to the checkpoint; the front one stays at the first waypoint.
    if (railers && railers->back()) railers->back()->Rail(c->pathPosition());
    if (MapWaypointManager* manager = MapWaypointManager::instance()) {
        engine::RoutineHandle shown = manager->StartRoutine(manager->InstantiateAndShowWaypoints(c, 1));
        co_await shown;
    }
}

}  // namespace morvella
