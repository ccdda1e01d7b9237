/*
 * Runs the sequence that opens the map, as one routine that awaits its stages in turn. Play locks
 * the camera, menu and pins, sets up the progress direction, then waits for the greeting, the rank
 * notices and the direction's own animation before it unlocks everything. Stages pass little to
 * each other directly: they reread the player save data, the route and the singletons. Objects
 * needed after a wait are held in Refs or looked up again, since they can disappear meanwhile.
 */
#include "map/NotificationFlow.h"

#include <string>
#include <vector>

#include "core/save/SaveDataStream.h"
#include "core/stats/StatSettings.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/BaseMapCameraAdjuster.h"
#include "map/BaseMapCameraController.h"
#include "map/BaseProgressDirection.h"
#include "map/MapProgressDirector.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "online/NotificationStatDataStore.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/NotificationUpForm.h"

namespace morvella {
namespace {

// The primary pointer (left button or first touch) went down in this frame.
bool PressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    // The touch count is tested first because touch 0 exists only when at least one finger is
    // down.
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

// The global scene's rank-record store, or null.
NotificationStatDataStore* Store() {
    return dynamic_cast<NotificationStatDataStore*>(BaseNotificationStatDataStore::instance());
}

// One notice as the store held it when the notices began.
struct Notice {
    // When set, this selects the stat form; when null, the notice is shown through the waypoint
    // overload.
    std::shared_ptr<StatSettings> settings;
    std::shared_ptr<MapWaypointData> waypoint;
    std::int32_t type;
    std::int32_t prev;
    std::int32_t position;
};

}  // namespace

MV_REGISTER_COMPONENT(NotificationFlow);

void NotificationFlow::Reflect(engine::Reflector& r) {
    r("director", _director)("playOnStart", _playOnStart);
}

void NotificationFlow::Start() {
    if (_playOnStart) StartRoutine(Play());
}

engine::Routine NotificationFlow::Play() {
    // Input is locked before the first wait, so the player cannot move the camera or tap a pin
    // during the sequence.
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetControllable(false);
    MapSceneUtilities::ControlMenuImmediately(false, false);
    MapSceneUtilities::SetWaypointInteractable(false);

    // Chosen once, before its set-up changes the save record.
    MapProgressDirector* director = _director.get();
    engine::Ref<BaseProgressDirection> direction =
        director ? director->SelectDirectionByCurrentState() : nullptr;
    // Runs to completion before the greeting starts, so the greeting's zoom begins from the camera
    // position this set-up leaves.
    if (direction) direction->PreSetup();

    engine::RoutineHandle opening = StartRoutine(ReachedAtFirstTimeThisGame());
    co_await opening;

    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Both settings must be on; either one off skips the notices but not the clearing below.
    if (data->enabledRankingNotification() && data->enableOnlineServices()) {
        engine::RoutineHandle notices = StartRoutine(NotifyUpdatedPosition());
        co_await notices;
    }
    // Comes after the notices, which read the store's records, and runs even when none were shown.
    if (NotificationStatDataStore* store = Store()) store->ClearCurrentStageStat();

    // Tested again because the direction may have been destroyed during the waits above. Its
    // routine runs on the direction itself, not on this flow.
    if (direction) {
        engine::RoutineHandle playing = direction->StartRoutine(direction->Play());
        co_await playing;
    }

    // Looked up afresh instead of reusing the pointer from the start, which many frames may
    // separate from this point.
    if (BaseMapCameraController* controller = BaseMapCameraController::instance())
        controller->SetControllable(true);
    if (BaseMapCameraAdjuster* adjuster = BaseMapCameraAdjuster::instance())
        adjuster->MakeBoundsAdjustingEnable(true);
    // Saving waits until the direction has finished, so changes it makes to the cached data are
    // included.
    SaveDataStream::SaveCachedData();
    MapSceneUtilities::ControlMenu(true, true);
    MapSceneUtilities::SetWaypointInteractable(true);
}

engine::Routine NotificationFlow::ReachedAtFirstTimeThisGame() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (data->reachedMapSceneForFirstTimeThisBoot()) co_return;
    // Marked and saved before the first wait, so a greeting that is cut short does not play again
    // on the next visit.
    data->set_reachedMapSceneForFirstTimeThisBoot(true);
    SaveDataStream::SavePlayerSaveData(data, true);

    MapSceneUtilities::SetZoomLevelToCamera(1);

    MapSceneScreenUI* screen = MapSceneScreenUI::instance();
    engine::Ref<SubtitleForm> subtitle = screen ? screen->subtitle() : nullptr;
    // The chapter banner is optional; the wait for a press below happens with or without it.
    if (data->canShowChapter() && subtitle) {
        subtitle->SetAnimator(data->chapterIdx());
        engine::RoutineHandle banner = StartRoutine(subtitle->Show());
        co_await banner;
    }

    engine::Ref<HandArrowController> hand = screen ? screen->handArrowController() : nullptr;
    if (hand) hand->ShowWithDelay();
    while (!PressedThisFrame()) co_await engine::NextFrame{};
    // A press can come before the delayed arrow has appeared. A visible arrow plays its hide
    // animation to the end; one still pending is cancelled so that it does not pop up later.
    if (hand && hand->isShown()) {
        engine::RoutineHandle hiding = hand->StartRoutine(hand->Hide());
        co_await hiding;
    } else if (hand) {
        hand->CancelDisplay();
    }

    MapWaypointDataList* route = MapSceneUtilities::Route();
    std::string id = data->currentProgressID();
    // With no stage records yet, the zoom goes to the first waypoint of the route instead of the
    // saved current one. If the route is missing or has no first entry, the saved id stays.
    if (data->stageSaveDataList().datas().empty() && route)
        if (std::shared_ptr<MapWaypointData> first = route->GetAt(0)) id = first->id();
    engine::Ref<BaseMapCameraController> controller = BaseMapCameraController::instance();
    const std::optional<engine::Vector3> place = MapSceneUtilities::GetWaypointPosition(id);
    // An id without a position on the map skips the zoom; the short pause at the end still
    // happens.
    if (controller && place) {
        const engine::Vector3 p = *place;
        const engine::Vector3 c = controller->transform().position();
        // The anchor lies past the waypoint on the line from the camera, by 14% of their distance.
        // With the camera at x = 0 and the waypoint at x = 10, it is 10 + 10 * 0.14 = 11.4.
        const engine::Vector3 anchor = p + (p - c) * 0.14f;
        engine::RoutineHandle zooming =
            controller->StartRoutine(controller->SetCameraZoomLevel(0, anchor, 0.5f));
        co_await zooming;
    }
    co_await engine::WaitForSeconds(0.1f);
}

engine::Routine NotificationFlow::NotifyUpdatedPosition() {
    NotificationStatDataStore* store = Store();
    if (!store || !store->CheckIfNotificationIs()) co_return;
    // The records are copied into values first, because the store and its raw record pointers may
    // not survive the waits between notices. Null records and those of type None are left out.
    std::vector<Notice> notices;
    for (NotificationStatData* record : store->GetDataToNeedNotification())
        if (record && record->notificationType != NotificationStatData::NotificationType::None)
            notices.push_back({record->settings, record->mapWaypointData,
                               static_cast<std::int32_t>(record->notificationType), record->prevPosition,
                               record->position});
    for (const Notice& notice : notices) {
        // The notices are awaited one at a time, so two forms never overlap within this loop.
        engine::RoutineHandle showing =
            notice.settings ? StartRoutine(ShowStatNotification(notice.settings, notice.type, notice.prev,
                                                                notice.position))
                            : StartRoutine(ShowStatNotification(notice.waypoint, notice.type, notice.prev,
                                                                notice.position));
        co_await showing;
    }
    // The types are reset after the last notice has closed, so an interrupted run leaves them
    // pending. The store is fetched again because it may have gone during the waits.
    if (NotificationStatDataStore* still = Store()) still->TurnNotificationTypeToNone();
}

engine::Routine NotificationFlow::ShowStatNotification(const std::shared_ptr<StatSettings>& settings,
                                                       std::int32_t type, std::int32_t prevRank,
                                                       std::int32_t currentRank) {
    GeneralFormProvider* forms = GeneralFormProvider::instance();
    NotificationUpForm* form = forms ? forms->GetNotificationUpForm() : nullptr;
    if (!form) co_return;
    // The subject and the ranks are set before the show starts, so the form opens with this
    // notice's content. Without a provider or form, the routine ends at once and the next notice
    // follows.
    form->SetStatSettings(settings);
    // The type travels as a plain integer and is cast by value, so the store's and the form's
    // enumerations must keep matching numbers.
    form->SetInfo(static_cast<NotificationUpForm::NotificationType>(type), prevRank, currentRank);
    bool shown = false;
    engine::RoutineHandle showing = form->StartShow(*this, shown);
    co_await showing;
}

engine::Routine NotificationFlow::ShowStatNotification(
    const std::shared_ptr<MapWaypointData>& mapWaypointData, std::int32_t type, std::int32_t prevRank,
    std::int32_t currentRank) {
    GeneralFormProvider* forms = GeneralFormProvider::instance();
    // Same steps as the stat overload, on the separate stage-rank form.
    NotificationUpForm* form = forms ? forms->GetStageRankNotificationForm() : nullptr;
    if (!form) co_return;
    form->SetMapWaypintData(mapWaypointData);
    form->SetInfo(static_cast<NotificationUpForm::NotificationType>(type), prevRank, currentRank);
    bool shown = false;
    engine::RoutineHandle showing = form->StartShow(*this, shown);
    co_await showing;
}

// Shows the result form for the selected waypoint when its saved record holds something new. It
// ends without showing anything if there is no route, selection, record or form.
engine::Routine NotificationFlow::NotifyNewCollection() {
    MapWaypointDataList* route = MapSceneUtilities::Route();
    std::shared_ptr<MapWaypointData> selected = route ? route->selected() : nullptr;
    if (!selected) co_return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const StageSaveData* record = data->stageSaveDataList().GetStageSaveData(selected->id());
    // Either reason is enough: a new flag in the collection, or a score achievement that can be
    // applied.
    if (!record || !(record->collection().ExitsNewFlag() || record->scoreAchievement().canApply())) co_return;
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    StageSelectForm* form = forms ? forms->stageResultForm() : nullptr;
    if (!form) co_return;
    bool shown = false;
    engine::RoutineHandle showing = form->StartShow(*this, shown);
    co_await showing;
}

}  // namespace morvella
