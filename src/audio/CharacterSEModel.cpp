/*
 * Turns five run-time events into character sounds. Awake subscribes one handler per event, and
 * each handler passes its character, its own gate and a sound type to the shared Play helper,
 * which hands the request to the current sound-effect player. The gates are read anew at each
 * event, so a change in them takes effect from the next event on.
 */
#include "audio/CharacterSEModel.h"

#include "audio/BaseSEPlayer.h"
#include "chain/MVWorldObject.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

// Needs both the general character-sound gate and the caller's own gate to be open. A null object
// or an absent player means silence. Passing the transform rather than a position picks the
// overload that follows the object as it moves.
void Play(MVWorldObject* object, bool gate, CharacterSEType type) {
    if (!object || !MVRuntimeData::CanPlayCharacterSE() || !gate) return;
    if (BaseSEPlayer* player = BaseSEPlayer::instance())
        player->PlayCharacterSE(object->ObjectID(), type, &object->transform());
}

}  // namespace

MV_REGISTER_COMPONENT(CharacterSEModel);

void CharacterSEModel::Awake() {
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnVisibleObjectDown(), this,
                                      &CharacterSEModel::OnVisibleObjectDown);
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnVisibleObjectUp(), this,
                                      &CharacterSEModel::OnVisibleObjectUp);
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                      &CharacterSEModel::OnConnectCharacter);
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnEnterMouth(), this, &CharacterSEModel::OnEnterMouth);
    MVGlobalExtensions::E_AddListener(MVRuntimeEvents::OnHitElite(), this, &CharacterSEModel::OnHitElite);
}

void CharacterSEModel::OnVisibleObjectDown(MVWorldObject* object) {
    Play(object, MVRuntimeData::CanPlaySEAtFallingDown(), CharacterSEType::FallingDown);
}

void CharacterSEModel::OnVisibleObjectUp(MVWorldObject* object) {
    Play(object, MVRuntimeData::CanPlaySEAtFallingUp(), CharacterSEType::FallingUp);
}

void CharacterSEModel::OnConnectCharacter(PeltoCharacter* character) {
    Play(character, MVRuntimeData::CanPlaySEAttach(), CharacterSEType::Attach);
}

void CharacterSEModel::OnEnterMouth(PeltoCharacter* character) {
    Play(character, MVRuntimeData::CanPlaySEAtInMouth(), CharacterSEType::InMouth);
}

// A hit on the face uses the MissMouth sound and its gate.
void CharacterSEModel::OnHitElite(PeltoCharacter* character) {
    Play(character, MVRuntimeData::CanPlaySEAtMissMouth(), CharacterSEType::MissMouth);
}

}  // namespace morvella
