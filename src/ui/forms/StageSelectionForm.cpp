/*
 * Gives the map's stage card its play, ranking and close actions. Play stores the waypoint as
 * current progress, starts the stage's statistic and hands its wait to the scene loader. Ranking
 * clears the badge, prepares the connection and shows the leaderboard on top while this card stays
 * locked. Closing clears the shown flag that the base card waits on. The statistic store, scene
 * loader and form provider are looked up at each use and may be absent.
 */
#include "ui/forms/StageSelectionForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapWaypointData.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "startup/SelectiveSceneLoader.h"
#include "ui/RankingConnection.h"

namespace morvella {
namespace {
const engine::Logger log{"ui"};
}

void StageSelectionForm::Reflect(engine::Reflector& r) {
    StageInfoForm::Reflect(r);
    r("_playButton", _playButton)("_rankingButton", _rankingButton)("_closeButton", _closeButton)(
        "_backgroundDetector", _backgroundDetector)("_rankingUpdateIcon", _rankingUpdateIcon);
}

void StageSelectionForm::Start() {
    StageInfoForm::Start();
    MVGlobalExtensions::E_AddClickListener(_playButton.get(), this, &StageSelectionForm::OnClickedPlayButton);
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this,
                                           &StageSelectionForm::OnClickedCloseButton);
    // A tap on the background closes the card just as the close button does.
    MVGlobalExtensions::E_AddClickListener(_backgroundDetector.get(), this,
                                           &StageSelectionForm::OnClickedCloseButton);
    // Wired here: a card made from a template has no path to bind its own root by.
    MVGlobalExtensions::E_AddClickListener(_rankingButton.get(), this,
                                           &StageSelectionForm::OnClickedRankingButton);
}

void StageSelectionForm::OnBeganToShow() {
    StageInfoForm::OnBeganToShow();
    BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    const NotificationStatData* record = store && selected() ? store->GetStageStatData(selected()) : nullptr;
    // Set either way, so a badge left from another stage goes out when this one has no store, no
    // record or nothing to confirm.
    if (engine::SceneObject* icon = _rankingUpdateIcon.get()) icon->SetActive(record && record->needConfirm);
}

void StageSelectionForm::OnClickedPlayButton() {
    // An own reference keeps the waypoint alive through the calls below, even if the selection is
    // replaced meanwhile.
    const std::shared_ptr<MapWaypointData> waypoint = selected();
    if (!waypoint) return;
    SetInteractable(false);
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_currentProgressID(waypoint->id());
    SaveDataStream::SaveCachedData();
    // Stays default-made when there is no statistic store, and the scene change is then requested
    // without a wait for one.
    SelectiveSceneLoader::MidProcess wait;
    if (BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance()) {
        store->SetCurrentStageStat(waypoint);
        store->StartInitializeStageStat(waypoint);
        wait = store->GetWaitInitializeStageStat();
    }
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    if (!loader || !loader->TransitScene("Main", wait)) {
        // The card stays usable: nothing is going to remove it.
        log.Warning("The stage card cannot start {}: the scene change was refused", waypoint->id());
        SetInteractable(true);
    }
}

void StageSelectionForm::OnClickedRankingButton() {
    BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    if (NotificationStatData* record = store && selected() ? store->GetStageStatData(selected()) : nullptr) {
        // Flag and icon change together: the flag keeps the badge off at the next show, the icon
        // removes it now. Both happen on the click, before it is known whether the leaderboard can
        // open.
        record->needConfirm = false;
        if (engine::SceneObject* icon = _rankingUpdateIcon.get()) icon->SetActive(false);
    }
    StartRoutine(ShowRankingForm());
}

engine::Routine StageSelectionForm::ShowRankingForm() {
    // Leaves before the lock is taken, so there is nothing to undo on this path.
    if (!SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices()) co_return;
    SetInteractable(false);
    // Filled in by the connection routine. It lives in this routine's frame, which is held at the
    // wait below until that routine ends.
    bool ready = false;
    engine::RoutineHandle preparing = StartRoutine(PrepareRankingConnection(*this, ready));
    co_await preparing;
    if (!ready) {
        SetInteractable(true);
        co_return;
    }
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    if (StageRankingForm* ranking = forms ? forms->stageRankingForm() : nullptr) {
        // Must come before `Show`: the leaderboard's `CheckIfShowable` refuses without a waypoint,
        // and its hiding drops the one from last time.
        ranking->SetWaypointData(selected());
        engine::RoutineHandle showing = StartRoutine(ranking->Show());
        // Waiting for the whole show keeps this card locked beneath the leaderboard until that is
        // gone.
        co_await showing;
    }
    SetInteractable(true);
}

}  // namespace morvella
