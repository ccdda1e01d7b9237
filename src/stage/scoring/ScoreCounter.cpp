/*
 * Listens to the runtime's join, swallow and item events and passes each on to the score store and
 * the effect emitter. Start subscribes the three handlers. A handler treats store and emitter as
 * independent: either may be absent and the other still does its part. Characters go through the
 * store's naming rules to get their key, while an item's object ID is the key itself.
 */
#include "stage/scoring/ScoreCounter.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/FallingItem.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreEffectEmitter.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScoreCounter);

void ScoreCounter::Start() {
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &ScoreCounter::OnConnectCharacter);
    MVUtility::AddEventListener(MVRuntimeEvents::OnEnterMouth(), this, &ScoreCounter::OnEnterMouth);
    MVUtility::AddEventListener(MVRuntimeEvents::OnGetItem(), this, &ScoreCounter::OnGetItem);
}

// A chain of one character returns early and a chain of two scores, so the size has to include the
// newcomer by the time the event is raised.
void ScoreCounter::OnConnectCharacter(PeltoCharacter* character) {
    // The chain's first character scores no join.
    MorvellaManager* chain = MorvellaManager::instance();
    if (!character || !chain || chain->Characters().size() < 2) return;
    if (BaseScoreStore* store = BaseScoreStore::instance())
        store->AddScore(store->ConvertConnectedId(character->ObjectID()));
    if (ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance())
        emitter->EmitAsConnected(character->ObjectID(), character->transform().position());
}

void ScoreCounter::OnEnterMouth(PeltoCharacter* character) {
    if (!character) return;
    if (BaseScoreStore* store = BaseScoreStore::instance())
        store->AddScore(store->ConvertDevouredId(character->ObjectID()));
    // The emitter gets the raw object ID and applies the store's rule itself; passing the
    // converted key would format it twice.
    if (ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance())
        emitter->EmitAsDevoured(character->ObjectID(), character->transform().position());
}

void ScoreCounter::OnGetItem(FallingItem* item) {
    if (!item) return;
    if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(item->ObjectID());
    if (ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance())
        emitter->Emit(item->ObjectID(), item->transform().position());
}

}  // namespace morvella
