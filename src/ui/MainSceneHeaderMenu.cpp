/*
 * Keeps the stage's coin and people numbers current and runs the pause from click to resume.
 * `Start` seeds the coin total from the save and subscribes to three runtime events. After that
 * the menu counts coins itself, while the people number is read from `MVRuntimeData` at each
 * event. The two display components turn a number into label text and an animator trigger. The
 * pause is a routine that switches input off, waits for the form and then switches input back on.
 */
#include "ui/MainSceneHeaderMenu.h"

#include <limits>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "ui/MainSceneUI.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneCoinDisplay);
MV_REGISTER_COMPONENT(MainScenePeopleDisplay);
MV_REGISTER_COMPONENT(MainSceneHeaderMenu);

namespace {

void ShowNumber(engine::Text* label, int num) {
    if (label) label->set_text(std::to_string(num));
}

}  // namespace

void MainSceneCoinDisplay::Reflect(engine::Reflector& r) {
    r("_animator", _animator)("_coinGetTrigger", _coinGetTrigger)("_numberLabel", _numberLabel);
}

void MainSceneCoinDisplay::SetNum(int num) {
    ShowNumber(_numberLabel.get(), num);
}

void MainSceneCoinDisplay::AddCoin(int num) {
    // A missing animator or an empty trigger name skips only the animation; the number is still
    // written.
    if (engine::Animator* animator = _animator.get(); animator && !_coinGetTrigger.empty())
        animator->SetTrigger(_coinGetTrigger);
    SetNum(num);
}

void MainScenePeopleDisplay::Reflect(engine::Reflector& r) {
    r("_animator", _animator)("_attachPeopleTrigger", _attachPeopleTrigger)(
        "_detachPeopleTrigger", _detachPeopleTrigger)("_numberLabel", _numberLabel)("_ignoreNumLessThan",
                                                                                    _ignoreNumLessThan);
}

void MainScenePeopleDisplay::SetNum(int num) {
    ShowNumber(_numberLabel.get(), num);
}

void MainScenePeopleDisplay::AttachPeople(int num) {
    Fire(_attachPeopleTrigger, num);
}

void MainScenePeopleDisplay::DetachPeople(int num) {
    Fire(_detachPeopleTrigger, num);
}

void MainScenePeopleDisplay::Fire(const std::string& trigger, int num) {
    // Returns before both the trigger and the label. With a limit of 2, a call with 1 leaves the
    // label at the number it showed before.
    if (num < _ignoreNumLessThan || trigger.empty()) return;
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(trigger);
    SetNum(num);
}

// The strings are the keys used in the scene data, so renaming one breaks the link to scenes
// already written. The base call adds the fields of `AnimationMenu`.
void MainSceneHeaderMenu::Reflect(engine::Reflector& r) {
    AnimationMenu::Reflect(r);
    r("_pauseButton", _pauseButton)("_coinNumDisplay", _coinNumDisplay)(
        "_peopleNumDisplay", _peopleNumDisplay)("_middleScreenPeopleNumDisplay",
                                                _middleScreenPeopleNumDisplay);
}

void MainSceneHeaderMenu::Start() {
    AnimationMenu::Start();
    // Later pickups count on from this value: with 120 saved, the first item collected shows 121.
    _coinNum = SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetAllCollectionCount();
    if (MainSceneCoinDisplay* coins = _coinNumDisplay.get()) coins->SetNum(_coinNum);
    MVGlobalExtensions::E_AddClickListener(_pauseButton.get(), this,
                                           &MainSceneHeaderMenu::OnClickedPauseButton);
    MVUtility::AddEventListener(MVRuntimeEvents::OnGetCollectionItem(), this,
                                &MainSceneHeaderMenu::OnGetCollectionItem);
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &MainSceneHeaderMenu::OnConnectCharacter);
    MVUtility::AddEventListener(MVRuntimeEvents::OnDisconnectCharacter(), this,
                                &MainSceneHeaderMenu::OnDisconnectCharacter);
}

void MainSceneHeaderMenu::OnGetCollectionItem(CollectionItem*) {
    // Stops at the largest int because signed overflow is undefined; at that limit the trigger
    // still fires with an unchanged number.
    if (_coinNum < std::numeric_limits<int>::max()) ++_coinNum;
    if (MainSceneCoinDisplay* coins = _coinNumDisplay.get()) coins->AddCoin(_coinNum);
}

void MainSceneHeaderMenu::OnConnectCharacter(PeltoCharacter*) {
    const int n = MVRuntimeData::ConnectionCount();
    if (MainScenePeopleDisplay* people = _peopleNumDisplay.get()) people->AttachPeople(n);
    if (MainScenePeopleDisplay* middle = _middleScreenPeopleNumDisplay.get()) middle->AttachPeople(n);
}

void MainSceneHeaderMenu::OnDisconnectCharacter(PeltoCharacter*) {
    // The mid-screen display is left out here, so its label keeps the number of the last join.
    if (MainScenePeopleDisplay* people = _peopleNumDisplay.get())
        people->DetachPeople(MVRuntimeData::ConnectionCount());
}

void MainSceneHeaderMenu::OnClickedPauseButton() {
    StartRoutine(PauseProcess());
}

engine::Routine MainSceneHeaderMenu::PauseProcess() {
    GameMain* main = GameMain::instance();
    // A click while the game is already paused ends here, so it can neither open the form again
    // nor run the resume steps below.
    if (!main || main->isPaused()) co_return;
    main->Pause();
    TurnUIElementOff();
    MainSceneUI* ui = MainSceneUI::instance();
    // Held as a `Ref` because the wait below can span many frames; the pointer is fetched again
    // from it afterwards instead of being kept raw.
    engine::Ref<engine::NonDrawingGraphic> input(ui ? ui->nonDrawingGraphicToInput() : nullptr);
    if (engine::NonDrawingGraphic* area = input.get()) area->set_raycastTarget(false);

    const MainSceneFormProvider* forms = MainSceneFormProvider::instance();
    if (PauseForm* form = forms ? forms->pauseForm() : nullptr) {
        form->SetIndicatedWithSaveData();
        bool shown = false;
        engine::RoutineHandle showing = form->StartShow(*this, shown);
        // `StartShow` reports through `shown` whether there is anything to wait for. If it stays
        // false, or there is no form, the routine falls through and resumes at once, so the game
        // isn't left paused.
        if (shown) co_await showing;
    }

    TurnUIElementOn();
    if (engine::NonDrawingGraphic* area = input.get()) area->set_raycastTarget(true);
    // The instance is looked up again since `main` was read before the wait and the stage may have
    // ended meanwhile.
    if (GameMain* running = GameMain::instance()) running->Unpause();
}

}  // namespace morvella
