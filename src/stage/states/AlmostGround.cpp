/*
 * Runs the slow-motion passage that leads from the fall into the mouth. Entry picks a duration and
 * starts one routine on the stage object, and that routine does the rest: it clears the screen's
 * surroundings, swaps the music, lowers the time scale, waits, and undoes the time and sound
 * changes. It shares state with the other stage states through the MVRuntimeData flags, and it
 * ends by asking the stage for IntoTheMouth.
 */
#include "stage/states/AlmostGround.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "chain/MorvellaManager.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/levels/LevelSettings.h"

namespace morvella {
namespace {

void SetSEPitch(const MVAudioSettings* audio, float pitch) {
    if (audio && audio->globalMixer()) audio->globalMixer()->SetFloat(audio->seRootPitchExposedName(), pitch);
}

}  // namespace

MV_REGISTER_ASSET(AlmostGround);

void AlmostGround::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("slowmotionTime", slowmotionTime, {0, 60})("timeScaleAtSlowmotion", timeScaleAtSlowmotion, {0.001f, 1})(
        "addingForceToEntire", addingForceToEntire)("eatenTime", eatenTime, {0, 60})(
        "characterNumInsideMouth", characterNumInsideMouth, {0, 1000});
}

void AlmostGround::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    auto level = SelectedLevel();
    // A selected level's own duration wins, even when it is 0; the asset's slowmotionTime serves
    // only when no level is selected.
    gameMain.RunRoutine(Slowmotion(engine::Ref<GameMain>(&gameMain),
                                   level ? level->slomotionTime() : slowmotionTime, timeScaleAtSlowmotion));
}

engine::Routine AlmostGround::Slowmotion(const engine::Ref<GameMain>& gameMainIn, float slowmotionSeconds,
                                         float timeScale) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::Ref<GameMain> gameMain = gameMainIn;
    MVRuntimeData::set_CanAdjustTailCharacter(false);
    MVRuntimeData::set_CanChangeUnderside(false);
    MVRuntimeData::set_IsTrackingCameraToPlayer(false);
    MVRuntimeData::set_CanCountPassedThroat(true);
    SetSpeedLinesActive(false);

    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance()) {
        const engine::Camera* camera = engine::Camera::main();
        const MorvellaManager* manager = MorvellaManager::instance();
        // An object goes when its viewport point leaves the 0 to 1 square and the chain doesn't
        // hold it: a loose one at (1.2, 0.5) is destroyed, a connected one there stays. The edges
        // 0 and 1 count as on screen, and without a camera nothing is destroyed.
        registry->DestroyInstances([camera, manager](engine::SceneObject& object) {
            if (!camera) return false;
            const engine::Vector3 v = camera->WorldToViewportPoint(object.transform().position());
            const bool offScreen = v.x < 0 || v.y < 0 || v.x > 1 || v.y > 1;
            return offScreen && !(manager && manager->IsConnected(&object));
        });
    }

    auto audio = AudioSettings();
    BaseBGMPlayer* bgm = BaseBGMPlayer::instance();
    if (bgm) {
        bgm->StopAll();
        if (audio) bgm->PlayBGM("Main", audio->slowmotionBGMKey().key());
    }
    if (audio) SetSEPitch(audio.get(), audio->sePitchForSlowmotion());
    GameMain::SetTimeScale(timeScale);
    MVRuntimeEvents::OnEnterSlowmotion().Invoke();

    // Real time, standing still while the run is paused.
    float waited = 0;
    // Unscaled time is needed because the scale is lowered here: at 0.1, a 1 second wait counted
    // in game time would last 10 real seconds.
    while (waited < slowmotionSeconds) {
        co_await engine::NextFrame{};
        const GameMain* main = gameMain.get();
        if (!main) co_return;
        if (!main->isPaused()) waited += engine::Time::unscaledDeltaTime();
    }

    GameMain::SetTimeScale(1);
    // Looked up again, since the player found before the wait may be gone by now.
    if ((bgm = BaseBGMPlayer::instance())) bgm->StopBGM("Main");
    if (audio) SetSEPitch(audio.get(), 1);
    MVRuntimeData::set_CanAdjustPosition(false);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    MVRuntimeEvents::OnExitSlowmotion().Invoke();
    MVRuntimeData::set_CanConnectCharacter(false);
    MVRuntimeData::set_CanControlPlayer(false);
    MVRuntimeData::set_CanDisconnectCharacters(true);
    // The state change comes last, so the flags above are already set when the next state is
    // entered.
    if (GameMain* main = gameMain.get()) main->ChangeState(GameMain::StateIs::IntoTheMouth);
}

}  // namespace morvella
