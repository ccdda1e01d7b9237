#include "audio/CharacterSEModel.h"

#include "audio/BaseSEPlayer.h"
#include "chain/MVWorldObject.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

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
}

void CharacterSEModel::OnVisibleObjectDown(MVWorldObject* object) {
    Play(object, MVRuntimeData::CanPlaySEAtFallingDown(), CharacterSEType::FallingDown);
}

void CharacterSEModel::OnVisibleObjectUp(MVWorldObject* object) {
    Play(object, MVRuntimeData::CanPlaySEAtFallingUp(), CharacterSEType::FallingUp);
}

}  // namespace morvella
