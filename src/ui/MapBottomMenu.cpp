/*
 * Opens the option, statistics and ranking forms from the map's bottom bar. Each click starts a
 * routine that turns the map's input off, waits for its form and turns the input on again. The
 * ranking path first awaits `PrepareRankingConnection` and refreshes the badge after its form
 * step.
 */
#include "ui/MapBottomMenu.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/BaseMapCameraController.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapSceneUtilities.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "ui/RankingConnection.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapBottomMenu);

void MapBottomMenu::Reflect(engine::Reflector& r) {
    AnimationMenu::Reflect(r);
    r("_optionButton", _optionButton)("_rankingButton", _rankingButton)(
        "_statisticsButton", _statisticsButton)("_rankingUpdateIcon", _rankingUpdateIcon);
}

void MapBottomMenu::Start() {
    MVGlobalExtensions::E_AddClickListener(_optionButton.get(), this, &MapBottomMenu::OnClickedOptionButton);
    MVGlobalExtensions::E_AddClickListener(_rankingButton.get(), this,
                                           &MapBottomMenu::OnClickedRankingButton);
    MVGlobalExtensions::E_AddClickListener(_statisticsButton.get(), this,
                                           &MapBottomMenu::OnClickedStatisticsButton);
    ApplyBadge();
}

void MapBottomMenu::ApplyBadge() {
    const BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    // Without a store the icon is hidden rather than left in the state the scene gave it.
    if (engine::SceneObject* icon = _rankingUpdateIcon.get())
        icon->SetActive(store && store->IsAnyStatsNeedConfirm());
}

// The form routines call this in pairs, false then true; a path that returned without the second
// call would leave the map locked.
void MapBottomMenu::MakeUIEnable(bool enable) {
    if (BaseMapCameraController* camera = BaseMapCameraController::instance())
        camera->SetControllable(enable);
    if (engine::CanvasGroup* bar = group()) bar->set_interactable(enable);
    MapSceneUtilities::ControlMenu(enable, enable);
    MapSceneUtilities::SetWaypointInteractable(enable);
}

void MapBottomMenu::OnClickedOptionButton() {
    StartRoutine(ShowOptionFormProcess());
}

void MapBottomMenu::OnClickedStatisticsButton() {
    StartRoutine(ShowStatisticsFormProcess());
}

void MapBottomMenu::OnClickedRankingButton() {
    // With online services off in the save, the click does nothing and the map's input is not
    // touched.
    if (SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices())
        StartRoutine(ShowRankingFormProcess());
}

engine::Routine MapBottomMenu::ShowOptionFormProcess() {
    MakeUIEnable(false);
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    if (OptionForm* options = forms ? forms->optionForm() : nullptr) {
        // Loads the saved settings into the form before it appears, so it opens with current
        // values.
        options->SetIndicatedWithSaveData();
        engine::RoutineHandle showing = StartRoutine(options->Show());
        co_await showing;
    }
    // Stands outside the `if` so that input also returns when there is no form to show.
    MakeUIEnable(true);
}

engine::Routine MapBottomMenu::ShowStatisticsFormProcess() {
    MakeUIEnable(false);
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    if (StatisticsForm* statistics = forms ? forms->statisticsForm() : nullptr) {
        engine::RoutineHandle showing = StartRoutine(statistics->Show());
        co_await showing;
    }
    MakeUIEnable(true);
}

engine::Routine MapBottomMenu::ShowRankingFormProcess() {
    MakeUIEnable(false);
    bool ready = false;
    // `ready` is a local passed by reference; it has its final value only after the await.
    engine::RoutineHandle preparing = StartRoutine(PrepareRankingConnection(*this, ready));
    co_await preparing;
    // This early exit has to restore the input itself, as it skips the end of the routine.
    if (!ready) {
        MakeUIEnable(true);
        co_return;
    }
    BasePlayFabHelper* helper = nullptr;
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    // The helper is fetched and its login checked again here, right before the form opens. If
    // either fails, the form is skipped but the badge and input are still restored.
    if (RankingColumnForm* columns = forms ? forms->rankingColumnForm() : nullptr;
        columns && (helper = BasePlayFabHelper::instance()) && helper->IsAccountLoggedIn()) {
        engine::RoutineHandle showing = StartRoutine(columns->Show());
        co_await showing;
    }
    // The set of unconfirmed statistics may have changed while the form was open.
    ApplyBadge();
    MakeUIEnable(true);
}

}  // namespace morvella
