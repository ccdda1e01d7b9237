/*
 * Adds a fixed score key to the store and shows its effects at this object. Start hooks Throw to
 * the collision detector if one is set; without it, only direct calls score. Both routes share one
 * count, so with onlyFirst a contact uses up the direct throw as well.
 */
#include "stage/scoring/ScoreThrower.h"

#include "core/helpers/MVUtility.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreEffectEmitter.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScoreThrower);

void ScoreThrower::Reflect(engine::Reflector& r) {
    r("scoreID", scoreID)("onlyFirst", onlyFirst)("_collisionDetector", _collisionDetector)("throwingCount",
                                                                                            throwingCount);
}

void ScoreThrower::Start() {
    if (PeltoCharacterCollisionDetector* detector = _collisionDetector.get())
        MVUtility::AddEventListener(detector->OnEnter(), this, &ScoreThrower::Event_OnEnterCollision);
}

void ScoreThrower::Event_OnEnterCollision(const engine::Collision&, PeltoCharacter*) {
    Throw();
}

void ScoreThrower::Throw() {
    if (onlyFirst && throwingCount > 0) return;
    // Counted before scoring, because adding a score can run subscribers at once, and a Throw from
    // there must already see the count.
    ++throwingCount;
    if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(scoreID);
    if (ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance())
        emitter->Emit(scoreID, transform().position());
}

}  // namespace morvella
