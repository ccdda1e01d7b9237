/*
 * Plays the shared sounds for a character joining the chain and for an item being picked up. Awake
 * subscribes to both events; each handler fetches the audio settings for its key and asks the
 * current sound-effect player to play it, without a position. Joining also raises the character's
 * own sound through CharacterSEModel, which listens to the same event.
 */
#include "audio/CommonSEModel.h"

#include "audio/BaseSEPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

// Null when either the game settings or their audio part is absent, so both handlers test it
// before use.
std::shared_ptr<MVAudioSettings> AudioSettings() {
    MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->audioSettings() : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(CommonSEModel);

void CommonSEModel::Awake() {
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                      &CommonSEModel::OnConnectCharacter);
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnGetItem(), this, &CommonSEModel::OnGetItem);
}

void CommonSEModel::OnConnectCharacter(PeltoCharacter* /*character*/) {
    const int count = MVRuntimeData::ConnectionCount();
    // A count of 1 stays silent; from 2 on the count itself is the curve's input, so a third
    // connection plays at the curve's value at 3.
    if (count <= 1) return;
    auto audio = AudioSettings();
    BaseSEPlayer* player = BaseSEPlayer::instance();
    if (!audio || !player) return;
    const float pitch = audio->connectionSEPitchCurve().Evaluate(static_cast<float>(count));
    // The pool sets pitch 1 when it hands a source out and again when it takes it back.
    if (engine::AudioSource* source = player->PlayCommonSE(audio->connectionSEKey()))
        source->set_pitch(pitch);
}

void CommonSEModel::OnGetItem(FallingItem* /*item*/) {
    auto audio = AudioSettings();
    if (BaseSEPlayer* player = BaseSEPlayer::instance(); audio && player)
        player->PlayCommonSE(audio->earningItemSEKey());
}

}  // namespace morvella
