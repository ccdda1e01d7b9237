/*
 * Opens the free fall: entry turns on the shared runtime flags, sets up the camera, shows the
 * speed lines and starts the music. The music step stays last because it returns early when there
 * is no player.
 */
#include "stage/states/InAir.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/camera/MorvellaCameraAdjuster.h"
#include "stage/levels/LevelSettings.h"

namespace morvella {

MV_REGISTER_ASSET(InAir);

void InAir::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("timeOfChangingCameraSize", timeOfChangingCameraSize)(
        "cameraBaseY", cameraBaseY)("forcePowerAtStarting", forcePowerAtStarting);
}

void InAir::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    // Other states clear several of these, such as PickedUp_v2 with joining and AlmostGround with
    // player control, so each is set here instead of relying on its earlier value.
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
    // The spare keys are used only when no level is selected; a level with an empty key list plays
    // nothing.
    std::vector<CommonSoundKey> keys;
    if (auto level = SelectedLevel())
        keys = level->bgmKey();
    else if (auto audio = AudioSettings())
        keys = audio->spareBGMKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each key gets its own channel named by its index, so three keys play on "0", "1" and
        // "2", apart from the "Main" channel AlmostGround uses.
        const std::string channel = std::to_string(i);
        bgm->PlayBGM(channel, keys[i].key());
        bgm->SetVolume(channel, 1);
    }
}

}  // namespace morvella
