// The stage's game states.
#include "stage/states/AlmostGround.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/BaseSEPlayer.h"
#include "audio/MVAudioSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/camera/MorvellaCameraAdjuster.h"
#include "stage/camera/SpeedLineEffect.h"
#include "stage/levels/BaseStartingPosition.h"
#include "stage/levels/LevelSettings.h"
#include "stage/objects/Elite.h"
#include "stage/states/CitySky.h"
#include "stage/states/InAir.h"
#include "stage/states/NearGround.h"
#include "stage/states/PickedUp_v2.h"
#include "ui/MainSceneUI.h"

namespace morvella {
namespace {

std::shared_ptr<MVAudioSettings> AudioSettings() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->audioSettings() : nullptr;
}

std::shared_ptr<LevelSettings> SelectedLevel() {
    const MVGameSettings* settings = MVGameSettings::main();
    const auto& waypoints = settings ? settings->waypointDataList() : nullptr;
    return waypoints ? waypoints->selectedLevel<LevelSettings>() : nullptr;
}

void SetSEPitch(const MVAudioSettings* audio, float pitch) {
    if (audio && audio->globalMixer()) audio->globalMixer()->SetFloat(audio->seRootPitchExposedName(), pitch);
}

void SetSpeedLinesActive(bool active) {
    if (SpeedLineEffect* lines = engine::FindFirstObjectOfType<SpeedLineEffect>(true))
        lines->sceneObject()->SetActive(active);
}

}  // namespace

MV_REGISTER_ASSET(PickedUp_v2);
MV_REGISTER_ASSET(InAir);
MV_REGISTER_ASSET(CitySky);
MV_REGISTER_ASSET(NearGround);
MV_REGISTER_ASSET(AlmostGround);

void PickedUp_v2::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(false);
    MVRuntimeData::set_IsTrackingCameraToPlayer(false);
    MVRuntimeData::set_CanConnectCharacter(false);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    MVRuntimeData::set_CanStartGame(true);
    // The hand arrow is none until the stage HUD has one.
    MainSceneUI* ui = MainSceneUI::instance();
    Common::UI::UIClickObserver* pad = ui ? ui->clickObserver() : nullptr;
    if (!pad) return;
    engine::Ref<GameMain> main(&gameMain);
    pad->click()
        .First()
        .Subscribe([main](const engine::PointerEventData&) {
            if (GameMain* m = main.get()) m->RunRoutine(StartRoutine(main));
        })
        .AddTo(&gameMain);
}

engine::Routine PickedUp_v2::StartRoutine(engine::Ref<GameMain> gameMain) {
    if (auto audio = AudioSettings(); audio && BaseSEPlayer::instance())
        BaseSEPlayer::instance()->PlayCommonSE(audio->startWhistleSEKey().key());
    co_await engine::WaitForSeconds(0.25f);
    GameMain* main = gameMain.get();
    if (!main) co_return;
    MVRuntimeEvents::OnReleaseCharacter().Invoke(main->initialCharacter());
    if (engine::HingeJoint* hinge = main->startConnection()) hinge->set_enabled(false);
    main->ChangeState(GameMain::StateIs::InAir);
    if (BaseStartingPosition* start = BaseStartingPosition::instance()) start->Release();
    // The older kinematic controller's constant force has no controller on this stage.
}

void InAir::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("timeOfChangingCameraSize", timeOfChangingCameraSize)(
        "cameraBaseY", cameraBaseY)("forcePowerAtStarting", forcePowerAtStarting);
}

void InAir::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(true);
    MVRuntimeData::set_IsTrackingCameraToPlayer(true);
    MVRuntimeData::set_CanConnectCharacter(true);
    MVRuntimeData::set_CanControlPlayer(true);
    MVRuntimeData::set_CanDisconnectCharacters(true);
    MVRuntimeData::set_CanAdjustPosition(true);
    MVRuntimeData::set_CanAdjustFallingVelocity(true);
    MVRuntimeData::set_CanAdjustTailCharacter(true);
    MVRuntimeData::set_CanChangeUnderside(true);
    MVRuntimeData::set_CanActivateObject(true);
    MVRuntimeData::set_CanGetItem(true);
    MVRuntimeData::set_CanPlayCharacterSE(true);
    MVRuntimeData::set_CanPlaySEAttach(true);
    MVRuntimeData::set_CharacterSEVolume(1);
    if (auto* rig = engine::FindFirstObjectOfType<MorvellaCameraAdjuster>()) {
        rig->SetCamBaseYPosition(cameraBaseY, 1);
        rig->SetCameraSize(cameraSize, timeOfChangingCameraSize);
    }
    SetSpeedLinesActive(true);

    BaseBGMPlayer* bgm = BaseBGMPlayer::instance();
    if (!bgm) return;
    std::vector<CommonSoundKey> keys;
    if (auto level = SelectedLevel())
        keys = level->bgmKey();
    else if (auto audio = AudioSettings())
        keys = audio->spareBGMKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string channel = std::to_string(i);
        bgm->PlayBGM(channel, keys[i].key());
        bgm->SetVolume(channel, 1);
    }
}

void CitySky::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("positionOffset", positionOffset)("cameraAdjustmentTime",
                                                                  cameraAdjustmentTime);
}

void CitySky::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    if (auto* rig = engine::FindFirstObjectOfType<MorvellaCameraAdjuster>())
        rig->SetCameraSize(cameraSize, cameraAdjustmentTime);
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(false);
}

void NearGround::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("positionOffset", positionOffset)("min", min)("max", max);
}

void NearGround::UpdateState(GameMain& /*gameMain*/) {
    const MVWorldObject* head = MVRuntimeData::PlayerObject();
    Elite* face = Elite::instance();
    engine::Transform* entire = face ? face->entireTransform() : nullptr;
    if (!head || !entire) return;
    engine::Vector3 p = entire->position();
    p.x = std::clamp(head->transform().position().x, min, max);
    entire->set_position(p);
}

void AlmostGround::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("slowmotionTime", slowmotionTime)("timeScaleAtSlowmotion", timeScaleAtSlowmotion)(
        "addingForceToEntire", addingForceToEntire)("eatenTime", eatenTime)("characterNumInsideMouth",
                                                                            characterNumInsideMouth);
}

void AlmostGround::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    auto level = SelectedLevel();
    gameMain.RunRoutine(Slowmotion(engine::Ref<GameMain>(&gameMain),
                                   level ? level->slomotionTime() : slowmotionTime, timeScaleAtSlowmotion));
}

engine::Routine AlmostGround::Slowmotion(engine::Ref<GameMain> gameMain, float slowmotionSeconds,
                                         float timeScale) {
    MVRuntimeData::set_CanAdjustTailCharacter(false);
    MVRuntimeData::set_CanChangeUnderside(false);
    MVRuntimeData::set_IsTrackingCameraToPlayer(false);
    MVRuntimeData::set_CanCountPassedThroat(true);
    SetSpeedLinesActive(false);

    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance()) {
        const engine::Camera* camera = engine::Camera::main();
        const MorvellaManager* manager = MorvellaManager::instance();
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
    while (waited < slowmotionSeconds) {
        co_await engine::NextFrame{};
        const GameMain* main = gameMain.get();
        if (!main) co_return;
        if (!main->isPaused()) waited += engine::Time::unscaledDeltaTime();
    }

    GameMain::SetTimeScale(1);
    if ((bgm = BaseBGMPlayer::instance())) bgm->StopBGM("Main");
    if (audio) SetSEPitch(audio.get(), 1);
    MVRuntimeData::set_CanAdjustPosition(false);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    MVRuntimeEvents::OnExitSlowmotion().Invoke();
    MVRuntimeData::set_CanConnectCharacter(false);
    MVRuntimeData::set_CanControlPlayer(false);
    MVRuntimeData::set_CanDisconnectCharacters(true);
    if (GameMain* main = gameMain.get()) main->ChangeState(GameMain::StateIs::IntoTheMouth);
}

}  // namespace morvella
