/*
 * Turns the clicks that the waypoint manager republishes into running routines. The selection is
 * stored on the route first and the routine started after it, because the card takes its waypoint
 * from that selection. The two card routines share one shape: form mode on, start the card through
 * StartCard, wait while it runs, form mode off. The credits routine opens no card and hands over
 * to the scene loader.
 */
#include "map/MapWaypointFormController.h"

#include "core/settings/MVGameSettings.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapSceneUtilities.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {
namespace {

// The card's show started on `caller`; none without the card.
engine::RoutineHandle StartCard(engine::Component& caller, BaseForm* form) {
    bool shown = false;
    // A missing form gives an empty handle, which is why callers test IsRunning before they wait
    // on it.
    return form ? form->StartShow(caller, shown) : engine::RoutineHandle{};
}

}  // namespace

MV_REGISTER_COMPONENT(MapWaypointFormController);

void MapWaypointFormController::Start() {
    MapWaypointManager* manager = MapWaypointManager::instance();
    if (!manager) return;
    // AddTo(this) ties the subscription to this component, which the captured `this` depends on.
    // Without a manager at this moment no subscription is made, and Start does not try again.
    manager->GetClickObservable()
        .Subscribe([this](const std::shared_ptr<MapWaypointData>& tapped) { OnClickedWaypoint(tapped); })
        .AddTo(this);
}

void MapWaypointFormController::OnClickedWaypoint(const std::shared_ptr<MapWaypointData>& waypointData) {
    if (!waypointData) return;
    if (MapWaypointDataList* route = MapSceneUtilities::Route()) route->set_selected(waypointData);
    // A type with no case here changes the selection and opens nothing.
    switch (waypointData->waypointType()) {
        case WaypointType::Stage:
            StartRoutine(ShowStageSelectFormProcess());
            break;
        case WaypointType::Checkpoint:
        case WaypointType::AltCheckpoint:
            StartRoutine(ShowCheckpointFormProcess(waypointData));
            break;
        case WaypointType::CreditCheckpoint:
            StartRoutine(ShowCheckpointFormProcessForCredit());
            break;
    }
}

engine::Routine MapWaypointFormController::ShowStageSelectFormProcess() {
    MapSceneUtilities::SetShowingFormMode(true);
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    engine::RoutineHandle card = StartCard(*this, forms ? forms->stageSelectionForm() : nullptr);
    if (card.IsRunning()) co_await card;
    // Reached with or without a card: when the provider or the form is missing, the mode goes on
    // and off again without a wait in between, so the map is not left in form mode.
    MapSceneUtilities::SetShowingFormMode(false);
}

engine::Routine MapWaypointFormController::ShowCheckpointFormProcess(
    const std::shared_ptr<MapWaypointData>&) {
    MapSceneUtilities::SetShowingFormMode(true);
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    engine::RoutineHandle card = StartCard(*this, forms ? forms->checkpointForm() : nullptr);
    if (card.IsRunning()) co_await card;
    MapSceneUtilities::SetShowingFormMode(false);
}

engine::Routine MapWaypointFormController::ShowCheckpointFormProcessForCredit() {
    // The pins are locked before the transition is requested and are not unlocked here, so no
    // further tap can open a card while the scene changes.
    MapSceneUtilities::SetWaypointInteractable(false);
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance()) loader->TransitScene("Credit");
    co_await engine::NextFrame{};
}

}  // namespace morvella
