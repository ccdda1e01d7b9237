/*
 * Advances the save to the next waypoint and then shows the step from the old state to the new
 * one. PreSetup keeps the old ids, writes the new ones and lays the map out as it was before the
 * unlock; Play animates the change from the same old ids. PreSetup must therefore run before Play,
 * which ends at once if no waypoint was found to unlock.
 */
#include "map/UnlockedNextDirection.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapProgressDirector.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointDataList.h"
#include "map/ProgressLayout.h"
#include "map/WaypointTypeHelper.h"
#include "online/MVAnalyticsHelper.h"

namespace morvella {
namespace {

const engine::Logger log{"map"};

// The framing of the old highest waypoint and the unlocked one while the map is laid out.
constexpr float kLayoutMargin = 0.5f;

}  // namespace

MV_REGISTER_COMPONENT(UnlockedNextDirection);

void UnlockedNextDirection::Reflect(engine::Reflector& r) {
    r("_railedAnimationTime", _railedAnimationTime);
}

void UnlockedNextDirection::PreSetup() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Both ids are copied before the record changes below, because the layout and Play still need
    // the old values.
    _currentId = data->currentProgressID();
    _highestId = data->highestProgressID();
    MapWaypointDataList* route = MapSceneUtilities::Route();
    _unlockedWaypointData =
        route ? route->GetNextWaypointData(_highestId, true, true, MapWaypointDataList::MASK) : nullptr;
    if (!_unlockedWaypointData) {
        // Nothing left to unlock: the finished route's layout, and the record stays as it is.
        // (An unknown highest id is reported by the layout.)
        if (route && route->GetWaypointData(_highestId))
            log.Warning("nothing to unlock after '{}': the map is laid out as a finished route", _highestId);
        ProgressLayout::LayOutFinishedRoute(_highestId, _currentId);
        return;
    }
    const std::string& unlocked = _unlockedWaypointData->id();
    // Only a stage gets its own entry in the save; a checkpoint is reported to analytics instead.
    if (WaypointTypeHelper::IsCheckpoint(_unlockedWaypointData->waypointType())) {
        MVAnalyticsHelper::SendCheckpointReachedEvent(unlocked);
    } else {
        data->stageSaveDataList().AddStageSaveData(unlocked);
        // A stage's entry is saved here, before the ids that will point to it are changed.
        SaveDataStream::SaveCachedData();
    }
    data->set_highestProgressID(unlocked);
    data->set_currentProgressID(unlocked);
    // Cleared ahead of the save below, so the new ids and the lowered flag are written together.
    data->set_canUnlockNextStage(false);
    SaveDataStream::SaveCachedData();

    // The layout uses the old highest id although the record already holds the new one, which
    // leaves the route's growth to Play.
    MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(_highestId, true);
    MapSceneUtilities::RailFrontPathForId(_highestId);
    MapSceneUtilities::ShowNextCheckpointWithId(_highestId);
    if (std::shared_ptr<MapWaypointData> old = route->GetWaypointData(_highestId))
        MapSceneUtilities::AdjustCameraToSeeWaypointsImmediately(*old, *_unlockedWaypointData, kLayoutMargin);
    MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(_currentId, true);
    // Comes after the camera has been framed and the pins created, so that they take the final
    // zoom.
    MapSceneUtilities::SetWaypointsZoomLevel();
}

engine::Routine UnlockedNextDirection::Play() {
    MapProgressDirector* director = MapProgressDirector::instance();
    MapWaypointDataList* route = MapSceneUtilities::Route();
    if (!_unlockedWaypointData || !director || !route) co_return;
    // Despite the name, this is the index of the old highest waypoint, not of the current one.
    const int currentIdx = route->GetWaypointIdx(_highestId);
    // Two searches start from the same waypoint and differ in their masks: 1 for stages alone, 2 +
    // 4 + 8 = 14 for the three checkpoint kinds.
    const int nextStageIdx =
        route->GetNextWaypointIdx(_highestId, true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    const int nextCheckpointIdx =
        route->GetNextWaypointIdx(_highestId, true, true, WaypointTypeHelper::GetCheckpointMask());
    // The routine runs on the director, and waiting for its handle keeps Play from ending before
    // the animation does.
    engine::RoutineHandle unlocked = director->StartRoutine(director->UnlockWaypointForStageWaypoint(
        currentIdx, nextStageIdx, nextCheckpointIdx, _railedAnimationTime));
    co_await unlocked;
}

}  // namespace morvella
