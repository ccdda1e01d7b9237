/*
 * Starts the map's music and listens for the scene loader's next transition, which fades the music
 * out. Both steps use the same channel key.
 */
#include "map/MapSceneMaster.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapSceneMaster);

void MapSceneMaster::Reflect(engine::Reflector& r) {
    r("audioKey", _audioKey);
}

void MapSceneMaster::Start() {
    BaseBGMPlayer* bgm = BaseBGMPlayer::instance();
    const MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<MVAudioSettings> audio = settings ? settings->audioSettings() : nullptr;
    // Without a player or audio settings there is no music, but the listener below is still added.
    if (bgm && audio) {
        bgm->PlayBGM(_audioKey, audio->mapBgmKey());
        // The fade in OnBeginTransition takes this channel to 0, so each start sets it back to
        // full.
        bgm->SetVolume(_audioKey, 1);
    }
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance())
        loader->onBeginTransition().AddListener(this, &MapSceneMaster::OnBeginTransition);
}

void MapSceneMaster::OnBeginTransition(const std::string&) {
    if (BaseBGMPlayer* bgm = BaseBGMPlayer::instance())
        bgm->StartRoutine(bgm->SetVolume(_audioKey, 0, 0.5f, true));
    // Removed after the first transition, so one start leads to one fade.
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance())
        loader->onBeginTransition().RemoveListener(this, &MapSceneMaster::OnBeginTransition);
}

}  // namespace morvella
