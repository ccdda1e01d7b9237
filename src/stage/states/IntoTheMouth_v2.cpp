/*
 * Plays out the end of a run as a chain of nested routines, each awaited by the one before it.
 * EndingRoutine closes the mouth, then ShowResultRoutine has the score counted and printed before
 * it records statistics and the save, and last the result form opens. The total travels through
 * _totalScore, which is set while the receipt is queued and read by the later steps. The stage and
 * the printer are held by weak handles that are tested again after waits, because either can
 * disappear during one.
 */
#include "stage/states/IntoTheMouth_v2.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/ReusableWaitForSeconds.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/ReceiptDataController.h"
#include "stage/GameMain.h"
#include "stage/ending/GameScreenshot.h"
#include "stage/ending/ReceiptBuilder.h"
#include "stage/ending/RecordUpdate.h"
#include "stage/levels/LevelSettings.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/Elite.h"
#include "stage/scoring/BaseScoreStore.h"
#include "ui/BasePrinter.h"
#include "ui/MainSceneUI.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella {
namespace {

const engine::Logger log{"stage"};

constexpr float TimeBeforeDestroy = 1.5f;
constexpr float TimeForTouchedFace = 2;

// The return value of the lookup is ignored; callers test the pointer, which stays null when there
// are no settings.
std::shared_ptr<MapWaypointData> SelectedWaypoint() {
    std::shared_ptr<MapWaypointData> waypoint;
    const MVGameSettings* settings = MVGameSettings::main();
    if (settings) settings->TryGetSelectedWaypointData(waypoint);
    return waypoint;
}

// The result is a bare pointer without ownership, so the callers pass it straight into a call and
// don't keep it across a wait.
const MVLocalizationSettings* ReceiptKeys() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->mvLocalizationSettings().get() : nullptr;
}

void PlaySE(const std::string& key) {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(key);
}

// What the player's first press of the printer's map or share button leaves.
struct ButtonPress {
    bool pressed = false;
};

}  // namespace

MV_REGISTER_ASSET(IntoTheMouth_v2);

void IntoTheMouth_v2::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("totalPrintTime", totalPrintTime, {0, 60})("mouthClosingRatio", mouthClosingRatio, {0, 1})(
        "mouthClosedTime", mouthClosedTime, {0, 60})("seOfMouseClosed", seOfMouseClosed)(
        "seOfSwallow", seOfSwallow)("sceneNameForQuit", sceneNameForQuit)(
        "sceneNameForRetry", sceneNameForRetry)("_scorePrintOrder", _scorePrintOrder)(
        "_interludeTasks", _interludeTasks)("_totalScore", _totalScore)("_defaultInterval", _defaultInterval,
                                                                        {0, 60});
}

void IntoTheMouth_v2::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    engine::Ref<GameMain> main(&gameMain);
    gameMain.RunRoutine(EndingRoutine(main));
}

engine::Routine IntoTheMouth_v2::EndingRoutine(const engine::Ref<GameMain>& gameMainIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    std::shared_ptr<LevelSettings> level;
    if (const MVGameSettings* settings = MVGameSettings::main()) settings->TryGetSelectedLevelSettings(level);
    // Replacing a missing level with a default one means neither this routine nor CloseTheMouth
    // has to test for null.
    if (!level) {
        log.Warning("Stage end: no level selected; the level defaults time the mouth");
        level = std::make_shared<LevelSettings>();
    }

    ReusableWaitForSeconds wait;
    co_await wait.SetTime(level->timeToCloseTheMouth());
    // Set only after the wait: AlmostGround turned throat counting on, and characters passing
    // while the mouth is still open should count.
    SetFlagsToCloseTheMouth();

    GameMain* main = gameMain.get();
    if (!main) co_return;
    co_await main->RunRoutine(CloseTheMouth(level));

    // Either level above 0 is enough for the extra 2 seconds: wig 0 with glasses 1 waits, 0 and 0
    // goes straight on.
    if (const Elite* face = Elite::instance();
        face && (face->wigLevel() > 0 || face->currentGlassesLevel() > 0))
        co_await wait.SetTime(TimeForTouchedFace);

    if (MainSceneUI* ui = MainSceneUI::instance(); ui && ui->photoMenu()) {
        ui->photoMenu()->Hide();
        ui->photoMenu()->TurnUIElementOff();
    }

    // The pointer from before the waits may be stale, so it is fetched from the handle again
    // before use.
    if (!(main = gameMain.get())) co_return;
    co_await main->RunRoutine(ShowResultRoutine(gameMain));

    MainSceneFormProvider* forms = MainSceneFormProvider::instance();
    StageResultForm* result = forms ? forms->stageResultForm() : nullptr;
    if (!result) {
        log.Warning("Stage end: the stage has no result form");
        co_return;
    }
    if (!(main = gameMain.get())) co_return;
    co_await main->RunRoutine(result->Show());
}

engine::Routine IntoTheMouth_v2::CloseTheMouth(const std::shared_ptr<LevelSettings>& levelIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::shared_ptr<LevelSettings> level = levelIn;
    // Without a face only the animation is skipped; both sounds and both pauses still run. With
    // the default interval of 0.5 that is chomp, half a second, swallow, half a second.
    if (Elite* face = Elite::instance()) {
        // A local of this routine, so the curve stays alive for as long as the awaited animation
        // runs.
        engine::AnimationCurve curve = level->mouthClosingCurve();
        co_await face->StartRoutine(face->ControlMouthClosingWithCurve(curve));
    }
    PlaySE(seOfMouseClosed);
    ReusableWaitForSeconds wait;
    co_await wait.SetTime(_defaultInterval);
    PlaySE(seOfSwallow);
    co_await wait.SetTime(_defaultInterval);
}

engine::Routine IntoTheMouth_v2::ShowResultRoutine(const engine::Ref<GameMain>& gameMainIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    if (SaveDataStream::TryGetOrLoadPlayerSaveData()->isEnableReceipt()) {
        if (ReceiptDataController* receipt = ReceiptDataController::instance()) {
            receipt->PrepareOldReceiptData();
            receipt->UploadOldReceiptData();
        }
        log.Info("Upload receipt data");
    }
    GameMain* main = gameMain.get();
    if (!main) co_return;
    // Must finish before the steps below, since it sets the _totalScore they save. It may return
    // early, for example when the run has no photos, and the statistics and the save still follow.
    co_await main->RunRoutine(CountScoreRoutine(gameMain));

    UpdateLocalStatistics();
    PrepareOnlineStatistics();
    // Kept after the printing, so NotificationRoutine gets the stage's record before this run's
    // total is passed on to be saved.
    UpdateSavedata(_totalScore);

    ReusableWaitForSeconds wait;
    co_await wait.SetTime(_defaultInterval);
}

engine::Routine IntoTheMouth_v2::CountScoreRoutine(const engine::Ref<GameMain>& gameMainIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    MainSceneUI* ui = MainSceneUI::instance();
    // Weak, as the printer is a scene object that can go during the waits below; each use after a
    // wait tests it first.
    engine::Ref<BasePrinter> printer(ui ? ui->printer() : nullptr);
    if (!printer) {
        // A printer that prints nothing and has no buttons, so the run still ends.
        log.Warning("Stage end: the HUD has no printer; the receipt is not printed");
        printer.Reset(engine::SceneObject::Create("Printer")->AddComponent<BasePrinter>());
    }
    printer->Show();

    co_await engine::WaitForSeconds(TimeBeforeDestroy);
    DestroyAllObjects();
    if (!printer) co_return;
    // Has to come before the feed, which prints what is queued here.
    CalcTotalScoreAndSetupPrinter(*printer);

    GameMain* main = gameMain.get();
    if (!main) co_return;
    co_await main->RunRoutine(printer->Feed());
    if (!(main = gameMain.get())) co_return;
    // Queues the best record and feeds the printer a second time, using the total just calculated.
    co_await main->RunRoutine(NotificationRoutine(gameMain, printer, _totalScore));
    if (!printer) co_return;

    // Scrolling and buttons come on only after both feeds have ended, so the player can't leave in
    // the middle of printing.
    printer->SetScrollActive(true);
    printer->TurnButtonOn();

    // Only the first press counts; either button hides the printer.
    auto press = std::make_shared<ButtonPress>();
    // Both listeners copy this closure and so share one ButtonPress: a press on the map button
    // makes a later one on the share button do nothing.
    auto onPress = [press, printer] {
        if (press->pressed) return;
        press->pressed = true;
        if (BasePrinter* p = printer.get()) p->Hide();
    };
    engine::Ref<engine::Button> mapButton(printer->GetMapButton());
    engine::Ref<engine::Button> shareButton(printer->GetShareButton());
    // The 0 for a missing button is only a filler; removal below tests the same handle and never
    // uses it for a button that was not there.
    const int mapListener = mapButton ? mapButton->onClick().AddListener(onPress) : 0;
    const int shareListener = shareButton ? shareButton->onClick().AddListener(onPress) : 0;
    if (!mapButton && !shareButton) {
        log.Warning(
            "Stage end: the printer has no buttons; the run goes on as if the map button was pressed");
        // Sets the flag the wait below looks at, which would otherwise never end without a button.
        onPress();
    }
    // The predicate holds no owner: GCC 12 destroys a temporary of a co_await expression twice.
    const ButtonPress* state = press.get();
    co_await engine::WaitUntil([state] { return state->pressed; });
    // Removed so that a button which outlives this routine doesn't keep the closure; the handles
    // are tested because a button may have gone during the wait.
    if (mapButton) mapButton->onClick().RemoveListener(mapListener);
    if (shareButton) shareButton->onClick().RemoveListener(shareListener);

    // Either button shares when the run has photos.
    std::vector<std::shared_ptr<engine::Texture2D>> photos;
    if (const GameScreenshot* screenshots = GameScreenshot::instance()) photos = screenshots->screenshots();
    if (photos.empty()) co_return;
    MainSceneFormProvider* forms = MainSceneFormProvider::instance();
    if (!forms || !(main = gameMain.get())) co_return;
    // One photo goes straight to the confirmation form, two or more go to the selection form as a
    // whole list. If the form needed is missing, the routine simply ends.
    if (photos.size() == 1) {
        if (ShareConfirmationForm* form = forms->shareConfirmationForm()) {
            form->SetShareTexture(photos.front());
            co_await main->RunRoutine(form->Show());
        }
    } else if (ShareSelectForm* form = forms->shareSelectForm()) {
        form->SetPhotoTextures(photos);
        co_await main->RunRoutine(form->Show());
    }
}

void IntoTheMouth_v2::CalcTotalScoreAndSetupPrinter(BasePrinter& printer) {
    BaseScoreStore* store = BaseScoreStore::instance();
    if (!store) {
        log.Warning("Stage end: the stage has no score store; the receipt shows no score");
        // The asset outlives the stage, so without this reset the total of an earlier run would be
        // printed as the best-record candidate and saved.
        _totalScore = 0;
        return;
    }
    _totalScore = ending::CalcTotalScoreAndSetupPrinter(printer, *store, ReceiptKeys(), _scorePrintOrder);
}

engine::Routine IntoTheMouth_v2::NotificationRoutine(const engine::Ref<GameMain>& gameMainIn,
                                                     const engine::Ref<BasePrinter>& printerIn, int total) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    const engine::Ref<BasePrinter> printer = printerIn;
    // With no waypoint selected there is no record to compare with; that step is skipped and the
    // feed below still runs.
    if (std::shared_ptr<MapWaypointData> waypoint = SelectedWaypoint(); waypoint && printer) {
        // The reference is used up inside this block, before the next wait, so it is not held
        // while the save data might change.
        StageSaveData& record =
            ending::EnsureStageRecord(*SaveDataStream::TryGetOrLoadPlayerSaveData(), waypoint->id());
        ending::QueueBestRecord(*printer, ReceiptKeys(), record, total);
    }
    GameMain* main = gameMain.get();
    if (!main || !printer) co_return;
    co_await main->RunRoutine(printer->Feed());
}

// Repeats some values AlmostGround already set, so the closing doesn't depend on which state came
// before.
void IntoTheMouth_v2::SetFlagsToCloseTheMouth() {
    MVRuntimeData::set_CanCountPassedThroat(false);
    MVRuntimeData::set_CanDisconnectCharacters(true);
    MVRuntimeData::set_CanAdjustPosition(false);
    MVRuntimeData::set_CanPlayCharacterSE(false);
}

// The predicate accepts every registered object, on screen or not, connected or not.
void IntoTheMouth_v2::DestroyAllObjects() {
    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance())
        registry->DestroyInstances([](engine::SceneObject&) { return true; });
}

// Uses the same viewport test as AlmostGround but doesn't spare connected characters: a point at x
// = -0.1 goes, one at x = 0 stays. Without a camera it returns, since nothing can be judged.
void IntoTheMouth_v2::DestroyObjectsOutsideScreen() {
    BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance();
    const engine::Camera* camera = engine::Camera::main();
    if (!registry || !camera) return;
    registry->DestroyInstances([camera](engine::SceneObject& object) {
        const engine::Vector3 v = camera->WorldToViewportPoint(object.transform().position());
        return v.x < 0 || v.y < 0 || v.x > 1 || v.y > 1;
    });
}

// Passes on whether a waypoint is selected, not the waypoint itself; the store may be null.
void IntoTheMouth_v2::UpdateLocalStatistics() {
    ending::UpdateLocalStatistics(BaseScoreStore::instance(), SelectedWaypoint() != nullptr);
}

void IntoTheMouth_v2::PrepareOnlineStatistics() {
    ending::PrepareOnlineStatistics(BaseScoreStore::instance(), SelectedWaypoint() != nullptr,
                                    BaseNotificationStatDataStore::instance());
}

void IntoTheMouth_v2::UpdateStats() {
    UpdateLocalStatistics();
    PrepareOnlineStatistics();
}

void IntoTheMouth_v2::UpdateSavedata(int totalScore) {
    // Held in a local so the waypoint stays alive while the call below uses its bare pointer.
    const std::shared_ptr<MapWaypointData> waypoint = SelectedWaypoint();
    ending::UpdateSavedata(totalScore, waypoint.get(), CollectionItemStore::instance());
}

}  // namespace morvella
