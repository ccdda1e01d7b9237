/*
 * Runs a tutorial request as a routine that pauses the stage, hides the header menu, waits for the
 * tutorial form and then restores both. `Receive` turns requests away while `_runningRoutine`
 * holds a handle. The routine clears that handle only as its last step, after the form has closed.
 */
#include "stage/activation/ActivationUIEventReceiver.h"

#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "ui/MainSceneUI.h"
#include "ui/TutorialUIManager.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationUIEventReceiver);

void ActivationUIEventReceiver::Receive(UIEventRequest request) {
    if (_runningRoutine) return;
    GameMain* main = GameMain::instance();
    if (!MainSceneUI::instance() || !main || !UIEventRequesthelper::IsTutorialEvent(request)) return;
    // A request that would end at once for the pause takes no place.
    if (main->isPaused()) return;
    _runningRoutine = StartRoutine(RequestRoutine(request));
}

bool ActivationUIEventReceiver::MayShowTutorial() {
    MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<MapWaypointData> waypoint;
    if (!settings || !settings->TryGetSelectedWaypointData(waypoint) || !waypoint) return false;
    std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!save) return false;
    const StageSaveData* stage = save->stageSaveDataList().GetStageSaveData(waypoint->id());
    // A stage without a save entry does not qualify by play count, so the save's own switch
    // decides alone.
    return (stage && stage->playCount() == 0) || save->canShowTutorial();
}

engine::Routine ActivationUIEventReceiver::RequestRoutine(UIEventRequest request) {
    GameMain* main = GameMain::instance();
    MainSceneUI* hud = MainSceneUI::instance();
    if (!UIEventRequesthelper::IsTutorialEvent(request) || !main || main->isPaused()) co_return;
    if (!MayShowTutorial()) co_return;
    BaseMenu* header = hud ? hud->headerMenu() : nullptr;
    TutorialUIManager* tutorial = hud ? hud->tutorial() : nullptr;
    if (!header || !tutorial) co_return;
    main->Pause();
    header->Hide();
    // The form takes a panel index, one less than the request's value: ShowItemTutorial is 3 and
    // opens panel 2.
    engine::RoutineHandle showing = StartRoutine(tutorial->ShowTutorialForm(
        static_cast<TutorialKind>(UIEventRequesthelper::GetIndexInTutorial(request))));
    co_await showing;
    // HUD and stage are looked up again, since either may have gone while the routine was
    // suspended.
    if (MainSceneUI* after = MainSceneUI::instance())
        if (BaseMenu* h = after->headerMenu()) h->Show();
    if (GameMain* m = GameMain::instance()) m->Unpause();
    // The early exits above do not reach this line, so the handle stored by `Receive` outlives
    // them.
    _runningRoutine = {};
}

}  // namespace morvella
