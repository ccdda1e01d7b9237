/*
 * Holds the stage at its start until the player taps. Entry sets the waiting flags, asks for the
 * hand hint and subscribes to one click; that click starts a routine on the stage which plays the
 * whistle, pauses briefly, releases the character and moves on to InAir.
 */
#include "stage/states/PickedUp_v2.h"

#include "audio/BaseSEPlayer.h"
#include "audio/MVAudioSettings.h"
#include "chain/PeltoCharacter.h"
#include "chain/oldcontrollers/MVController.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/levels/BaseStartingPosition.h"
#include "ui/HandArrowController.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_ASSET(PickedUp_v2);

void PickedUp_v2::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(false);
    MVRuntimeData::set_IsTrackingCameraToPlayer(false);
    MVRuntimeData::set_CanConnectCharacter(false);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    MVRuntimeData::set_CanStartGame(true);
    MainSceneUI* ui = MainSceneUI::instance();
    if (HandArrowController* hand = ui ? ui->handArrow() : nullptr) hand->ShowWithDelay();
    Common::UI::UIClickObserver* pad = ui ? ui->clickObserver() : nullptr;
    // With no click observer there is nothing to subscribe to, and this state then never starts
    // the routine.
    if (!pad) return;
    engine::Ref<GameMain> main(&gameMain);
    // Taking just the first click keeps a second tap from starting a second release. The
    // subscription is tied to the stage object, and the closure holds only a weak handle to it.
    pad->click()
        .First()
        .Subscribe([main](const engine::PointerEventData&) {
            if (GameMain* m = main.get()) m->RunRoutine(StartRoutine(main));
        })
        .AddTo(&gameMain);
}

engine::Routine PickedUp_v2::StartRoutine(const engine::Ref<GameMain>& gameMainIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    // A shown hand goes with its animation, a pending one at once.
    MainSceneUI* ui = MainSceneUI::instance();
    if (HandArrowController* hand = ui ? ui->handArrow() : nullptr) {
        if (hand->isShown())
            hand->StartRoutine(hand->Hide());
        else
            hand->CancelDisplay();
    }
    if (auto audio = AudioSettings(); audio && BaseSEPlayer::instance())
        BaseSEPlayer::instance()->PlayCommonSE(audio->startWhistleSEKey().key());
    co_await engine::WaitForSeconds(0.25f);
    // The stage may have gone during the pause, so nothing is released without it.
    GameMain* main = gameMain.get();
    if (!main) co_return;
    MVRuntimeEvents::OnReleaseCharacter().Invoke(main->initialCharacter());
    if (engine::HingeJoint* hinge = main->startConnection()) hinge->set_enabled(false);
    // Entering InAir turns joining and falling adjustments, cleared while waiting, back on; this
    // happens before the starting position lets go.
    main->ChangeState(GameMain::StateIs::InAir);
    if (BaseStartingPosition* start = BaseStartingPosition::instance()) start->Release();
    if (MVKinematicGameObjectController* older = main->kinematicObjectController(); older && main->debug())
        older->set_enableConstantForce(true);
}

}  // namespace morvella
