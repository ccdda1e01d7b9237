/*
 * Chooses the map's opening direction from the save record and runs the coroutines that reveal
 * newly reached waypoints. UnlockWaypointForStageWaypoint does its whole reveal itself, while
 * UnlockWaypointForCheckpoint hands on to one of four routines and waits for it. Within a reveal
 * the camera, the route line and the pins take turns, each step finishing before the next begins.
 * The save functions stand apart: no unlock routine here calls them, so saving is up to the
 * caller. Railers, pin manager and camera controller are looked up at each use, and a missing one
 * is passed over.
 */
#include "map/MapProgressDirector.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/BaseMapCameraController.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MultiPathRailer.h"
#include "map/WaypointTypeHelper.h"
#include "online/MVAnalyticsHelper.h"

namespace morvella {
namespace {

const engine::Logger log{"map"};

// Makes the route searches below pass over checkpoints and stop at stages.
constexpr std::uint32_t kStageMask = WaypointTypeHelper::GetMask(WaypointType::Stage);
// The map's animated framings, and the close-in on the waypoint where the player now stands.
constexpr float kFramingSeconds = 0.5f;
constexpr float kFramingMargin = 1;
constexpr float kCloseInSeconds = 1;

// Null without a route, so callers test the result before they read from it.
std::shared_ptr<MapWaypointData> At(int idx) {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    return route ? route->GetAt(idx) : nullptr;
}

void SetControllable(bool controllable) {
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetControllable(controllable);
}

BasePathRailer* Back() {
    MultiPathRailer* railers = MultiPathRailer::instance();
    return railers ? railers->back() : nullptr;
}

BasePathRailer* Front() {
    MultiPathRailer* railers = MultiPathRailer::instance();
    return railers ? railers->front() : nullptr;
}

// Does not wait for the line to arrive. Callers pair it with a real-time wait of the same seconds,
// and that wait runs its full length even when there is no railer.
void EaseRailer(BasePathRailer* railer, float position, float seconds) {
    if (railer) railer->Rail(position, seconds);
}

// `waypoint`'s pins with their show animation, run on the pin manager.
engine::RoutineHandle StartPins(const std::shared_ptr<MapWaypointData>& waypoint) {
    // Without a manager the handle is empty, which is why callers test IsRunning before they await
    // it. The zoom level is read once, when the pins start.
    MapWaypointManager* manager = MapWaypointManager::instance();
    if (!manager) return {};
    return manager->StartRoutine(
        manager->InstantiateAndShowWaypoints(waypoint, MapSceneUtilities::GetZoomLevel()));
}

}  // namespace

MV_REGISTER_COMPONENT(MapProgressDirector);

void MapProgressDirector::Reflect(engine::Reflector& r) {
    r("_startingUp", _startingUp)("_unlockedNext", _unlockedNext)("_endedUp", _endedUp)("_normal", _normal)(
        "_mapForFirstTime", _mapForFirstTime)("_playOnAwake", _playOnAwake);
}

void MapProgressDirector::Start() {
    // Plays only; the layout made by PreSetup is not part of this path.
    if (_playOnAwake) StartRoutine(Play());
}

bool MapProgressDirector::IsStartingUp() const {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->currentProgressID().empty();
}

bool MapProgressDirector::IsEndedUp() const {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    // Without a route this is false, and the selection goes on to its later tests.
    return route && route->IsRouteFinished(SaveDataStream::TryGetOrLoadPlayerSaveData()->highestProgressID());
}

bool MapProgressDirector::IsUnlockedNext() const {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->canUnlockNextStage();
}

bool MapProgressDirector::IsReachedMapForFirstTime() const {
    // The record keeps the opposite flag, hence the negation. Nothing here sets it, so the answer
    // stays true until other code does.
    return !SaveDataStream::TryGetOrLoadPlayerSaveData()->reachedMapSceneForFirstTimeThisBoot();
}

// The order matters when several tests hold: a record with current progress, a finished route and
// an unlockable next stage gives endedUp, not unlockedNext. The result is null when the scene sets
// no direction for the state found. There is no falling back to normal, so callers test for null.
BaseProgressDirection* MapProgressDirector::SelectDirectionByCurrentState() {
    if (IsStartingUp()) return startingUp();
    if (IsEndedUp()) return endedUp();
    if (IsUnlockedNext()) return unlockedNext();
    if (IsReachedMapForFirstTime()) return mapForFirstTime();
    return normal();
}

void MapProgressDirector::PreSetup() {
    if (BaseProgressDirection* direction = SelectDirectionByCurrentState()) direction->PreSetup();
}

engine::Routine MapProgressDirector::Play() {
    // Selected anew, not remembered from PreSetup, so a change to the record between the two calls
    // can lead to a different direction.
    BaseProgressDirection* direction = SelectDirectionByCurrentState();
    if (!direction) co_return;
    engine::RoutineHandle played = StartRoutine(direction->Play());
    if (played.IsRunning()) co_await played;
}

void MapProgressDirector::UpdateSaveDataWithUnlockProcessForCheckpoint(int currentIdx, int nextStageIdx,
                                                                       int nextCheckpointIdx) {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // The passed waypoint's own part, skipped when the index leads to a stage. This code can turn
    // canShowChapter off but never back on.
    if (std::shared_ptr<MapWaypointData> passed = At(currentIdx);
        passed && WaypointTypeHelper::IsCheckpoint(passed->waypointType())) {
        data->clearedCPList().AddFlag(passed->id());
        if (passed->updateChapterIdx()) data->set_chapterIdx(passed->chapterIdx());
        if (passed->wiillNeverShowChapterAdtrCleared()) data->set_canShowChapter(false);
    }
    // The next stage, unless a next checkpoint comes before it.
    int furthest = nextStageIdx;
    // Stage 7 with checkpoint 5 gives 5, stage -1 with checkpoint 5 gives 5, and stage 5 with
    // checkpoint 7 keeps 5. With both at -1 the result is -1: highest and current progress stay as
    // they were, but the flags set above are still saved.
    if (nextStageIdx < 0 || (nextCheckpointIdx >= 0 && nextCheckpointIdx < nextStageIdx))
        furthest = nextCheckpointIdx;
    if (std::shared_ptr<MapWaypointData> reached = furthest >= 0 ? At(furthest) : nullptr) {
        data->set_highestProgressID(reached->id());
        data->set_currentProgressID(reached->id());
        if (WaypointTypeHelper::IsCheckpoint(reached->waypointType()))
            MVAnalyticsHelper::SendCheckpointReachedEvent(reached->id());
        else
            data->stageSaveDataList().AddStageSaveData(reached->id());
    }
    SaveDataStream::SavePlayerSaveData(data, false);
}

// Narrower than the function above: highest and current progress, stage records and canShowChapter
// are left alone.
void MapProgressDirector::UpdateSaveDataOnlyCheckpointRelated(
    const std::shared_ptr<MapWaypointData>& waypointData) {
    if (!waypointData || !WaypointTypeHelper::IsCheckpoint(waypointData->waypointType())) return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    data->clearedCPList().AddFlag(waypointData->id());
    if (waypointData->updateChapterIdx()) data->set_chapterIdx(waypointData->chapterIdx());
    SaveDataStream::SaveCachedData();
}

void MapProgressDirector::AddFirstStageSaveData() {
    // Entry 0 gets a stage record whatever its type, since no type is tested here.
    std::shared_ptr<MapWaypointData> first = At(0);
    if (!first) return;
    SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().AddStageSaveData(first->id());
    SaveDataStream::SaveCachedData();
}

void MapProgressDirector::AddNextStageSaveData() {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // The search starts from the saved highest waypoint. Call this before that waypoint is moved
    // on to the new stage; afterwards the search would find the stage beyond it.
    std::shared_ptr<MapWaypointData> next =
        route ? route->GetNextWaypointData(data->highestProgressID(), true, true, kStageMask) : nullptr;
    if (!next) return;
    data->stageSaveDataList().AddStageSaveData(next->id());
    SaveDataStream::SaveCachedData();
}

engine::Routine MapProgressDirector::ShowChapter(int chapterIdx) {
    MapSceneScreenUI* screen = MapSceneScreenUI::instance();
    SubtitleForm* subtitle = screen ? screen->subtitle() : nullptr;
    // With no banner in the scene the routine ends at once, so an unlock that awaits it carries
    // on.
    if (!subtitle) co_return;
    subtitle->SetAnimator(chapterIdx);
    engine::RoutineHandle shown = StartRoutine(subtitle->Show());
    if (shown.IsRunning()) co_await shown;
}

engine::Routine MapProgressDirector::UnlockWaypointForStageWaypoint(int currentIdx, int nextStageIdx,
                                                                    int nextCheckpointIdx,
                                                                    float timeToLayPath) {
    (void)currentIdx;
    if (nextStageIdx < 0 && nextCheckpointIdx < 0) co_return;
    int nextIdx = nextCheckpointIdx;
    // The nearer index wins: stage 4 with checkpoint 6 gives 4, stage 8 with checkpoint 6 gives 6.
    // When one is -1 the other is taken, so stage -1 with checkpoint 6 also gives 6.
    if (nextCheckpointIdx < 0 || (nextStageIdx >= 0 && nextStageIdx < nextCheckpointIdx))
        nextIdx = nextStageIdx;
    const std::shared_ptr<MapWaypointData> next = At(nextIdx);
    if (!next) co_return;

    // Only the front route grows here; the back one is not moved. The wait below keeps the pins
    // from appearing before the line has had its time to reach them.
    EaseRailer(Front(), next->pathPosition(), timeToLayPath);
    engine::WaitForSecondsRealtime laid(timeToLayPath);
    co_await laid;
    if (!WaypointTypeHelper::IsCheckpoint(next->waypointType())) {
        engine::RoutineHandle pins = StartPins(next);
        if (pins.IsRunning()) co_await pins;
        MapSceneUtilities::TrySetNewWaypointMode(next->id(), true);
    }
    engine::RoutineHandle closeIn =
        StartRoutine(MapSceneUtilities::AdjustCameraToSeeWaypoint(next, 0, kCloseInSeconds));
    co_await closeIn;
}

engine::Routine MapProgressDirector::UnlockWaypointForCheckpoint(int currentIdx, int nextStageIdx,
                                                                 int nextCheckpointIdx, int chapterIdx,
                                                                 float timeToLayBackPath,
                                                                 float timeToLayFrontPath,
                                                                 bool enableFrontPath) {
    // Leaves before control is taken, because UnlockLastCheckpointProcess switches it off and on
    // itself. That routine also takes its title from the waypoint, so chapterIdx has no effect on
    // this path.
    if (nextStageIdx < 0 && nextCheckpointIdx < 0) {
        engine::RoutineHandle last = StartRoutine(UnlockLastCheckpointProcess(currentIdx, 1));
        co_await last;
        co_return;
    }
    SetControllable(false);
    engine::RoutineHandle reveal;
    // Stage 7 with checkpoint 5 reveals the checkpoint alone, stage 5 with checkpoint -1 the stage
    // alone, and stage 5 with checkpoint 7 both.
    if (nextStageIdx < 0 || (nextCheckpointIdx >= 0 && nextCheckpointIdx < nextStageIdx))
        reveal = StartRoutine(UnlockNextCheckpointForCheckpoint(
            currentIdx, nextCheckpointIdx, timeToLayBackPath, timeToLayFrontPath, enableFrontPath));
    else if (nextCheckpointIdx < 0)
        reveal = StartRoutine(UnlockNextStageForCheckpoint(currentIdx, nextStageIdx, timeToLayFrontPath));
    else
        reveal = StartRoutine(UnlockNextWaypointForCheckpoint(currentIdx, nextStageIdx, nextCheckpointIdx,
                                                              timeToLayBackPath, timeToLayFrontPath));
    co_await reveal;
    // The title waits for the reveal's closing camera move, and control is still off while it
    // shows. If this routine is stopped before its end, control stays off.
    if (chapterIdx != -1) {
        engine::RoutineHandle chapter = StartRoutine(ShowChapter(chapterIdx));
        co_await chapter;
    }
    SetControllable(true);
}

engine::Routine MapProgressDirector::UnlockNextCheckpointForCheckpoint(int currentIdx, int nextCheckpointIdx,
                                                                       float timeToLayBackPath,
                                                                       float timeToLayFronPath,
                                                                       bool enableFrontPath) {
    const std::shared_ptr<MapWaypointData> current = At(currentIdx);
    const std::shared_ptr<MapWaypointData> c = At(nextCheckpointIdx);
    // A missing target ends the reveal without any wait; the caller still shows the title and
    // gives control back.
    if (!c) co_return;
    engine::RoutineHandle framed = StartRoutine(
        MapSceneUtilities::AdjustCameraToSeeWaypoints(current, c, kFramingSeconds, kFramingMargin));
    co_await framed;
    EaseRailer(Back(), c->pathPosition(), timeToLayBackPath);
    engine::WaitForSecondsRealtime backLaid(timeToLayBackPath);
    co_await backLaid;
    engine::RoutineHandle pins = StartPins(c);
    if (pins.IsRunning()) co_await pins;
    // When false, the front route stays where it was and its wait is dropped too, so the close-in
    // follows the pins directly.
    if (enableFrontPath) {
        EaseRailer(Front(), c->pathPosition(), timeToLayFronPath);
        engine::WaitForSecondsRealtime frontLaid(timeToLayFronPath);
        co_await frontLaid;
    }
    engine::RoutineHandle closeIn =
        StartRoutine(MapSceneUtilities::AdjustCameraToSeeWaypoint(c, 0, kCloseInSeconds));
    co_await closeIn;
}

engine::Routine MapProgressDirector::UnlockNextStageForCheckpoint(int currentIdx, int nextStageIdx,
                                                                  float timeToLayFrontPath) {
    const std::shared_ptr<MapWaypointData> current = At(currentIdx);
    const std::shared_ptr<MapWaypointData> s = At(nextStageIdx);
    if (!s) co_return;
    engine::RoutineHandle framed = StartRoutine(
        MapSceneUtilities::AdjustCameraToSeeWaypoints(current, s, kFramingSeconds, kFramingMargin));
    co_await framed;
    // The back route is not moved in this case; the front one alone runs to the stage.
    EaseRailer(Front(), s->pathPosition(), timeToLayFrontPath);
    engine::WaitForSecondsRealtime frontLaid(timeToLayFrontPath);
    co_await frontLaid;
    engine::RoutineHandle pins = StartPins(s);
    if (pins.IsRunning()) co_await pins;
    MapSceneUtilities::TrySetNewWaypointMode(s->id(), true);
    engine::RoutineHandle closeIn =
        StartRoutine(MapSceneUtilities::AdjustCameraToSeeWaypoint(s, 0, kCloseInSeconds));
    co_await closeIn;
}

engine::Routine MapProgressDirector::UnlockNextWaypointForCheckpoint(int currentIdx, int nextStageIdx,
                                                                     int nextCheckpointIdx,
                                                                     float timeToLayBackPath,
                                                                     float timeToLayFrontPath) {
    const std::shared_ptr<MapWaypointData> current = At(currentIdx);
    const std::shared_ptr<MapWaypointData> s = At(nextStageIdx);
    const std::shared_ptr<MapWaypointData> c = At(nextCheckpointIdx);
    // Both waypoints are needed; if either is missing, neither is revealed.
    if (!s || !c) co_return;
    engine::RoutineHandle framedC = StartRoutine(
        MapSceneUtilities::AdjustCameraToSeeWaypoints(current, c, kFramingSeconds, kFramingMargin));
    co_await framedC;
    // The two routes end apart. With stage 5 and checkpoint 7, the back route runs to the path
    // position of 7, and the front route later stops at that of 5.
    EaseRailer(Back(), c->pathPosition(), timeToLayBackPath);
    engine::WaitForSecondsRealtime backLaid(timeToLayBackPath);
    co_await backLaid;
    engine::RoutineHandle pinsC = StartPins(c);
    if (pinsC.IsRunning()) co_await pinsC;

    // The camera is still framed for the checkpoint, so it is moved to show the stage before the
    // front route grows.
    engine::RoutineHandle framedS = StartRoutine(
        MapSceneUtilities::AdjustCameraToSeeWaypoints(current, s, kFramingSeconds, kFramingMargin));
    co_await framedS;
    EaseRailer(Front(), s->pathPosition(), timeToLayFrontPath);
    engine::WaitForSecondsRealtime frontLaid(timeToLayFrontPath);
    co_await frontLaid;
    engine::RoutineHandle pinsS = StartPins(s);
    if (pinsS.IsRunning()) co_await pinsS;
    MapSceneUtilities::TrySetNewWaypointMode(s->id(), true);

    // Orders 1 for the checkpoint and 2 for the stage choose the checkpoint; 2 and 2 choose the
    // stage. The reference names one of the two locals above, which live in the coroutine's frame
    // and so outlast the await.
    const std::shared_ptr<MapWaypointData>& focus =
        c->orderInDirectionCameraFocus() < s->orderInDirectionCameraFocus() ? c : s;
    engine::RoutineHandle closeIn =
        StartRoutine(MapSceneUtilities::AdjustCameraToSeeWaypoint(focus, 0, kCloseInSeconds));
    co_await closeIn;
}

// Here the title comes before the routes move, the reverse of the other checkpoint cases, and the
// waypoint itself decides whether there is one.
engine::Routine MapProgressDirector::UnlockLastCheckpointProcess(int waypointIdx, float timeToLayPath) {
    const std::shared_ptr<MapWaypointData> w = At(waypointIdx);
    if (!w) co_return;
    MapWaypointDataList* route = MapSceneUtilities::Route();
    // The route needs no test of its own: At has just found a waypoint in it.
    const std::shared_ptr<MapWaypointData> p = route->GetPrevWaypointData(w->id(), true, true, kStageMask);
    SetControllable(false);
    if (w->showChapter()) {
        engine::RoutineHandle chapter = StartRoutine(ShowChapter(w->chapterIdx()));
        co_await chapter;
    }
    if (p) {
        // Both railers start together and share one wait, so the step takes timeToLayPath once,
        // not twice.
        EaseRailer(Back(), p->pathPosition(), timeToLayPath);
        EaseRailer(Front(), p->pathPosition(), timeToLayPath);
        engine::WaitForSecondsRealtime laid(timeToLayPath);
        co_await laid;
    } else {
        log.Warning("no stage comes before the last checkpoint '{}': the route is not eased back", w->id());
    }
    // Reached with or without an earlier stage, so control comes back in both cases.
    SetControllable(true);
}

}  // namespace morvella
