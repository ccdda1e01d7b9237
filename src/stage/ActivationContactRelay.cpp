/*
 * Fires at most once, on a trigger entry by a character the chain manager reports as connected;
 * other entries leave it armed.
 */
#include "stage/ActivationContactRelay.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/ActivatedObject.h"
#include "stage/BaseActivatedObject.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationContactRelay);

void ActivationContactRelay::OnTriggerEnter(engine::Collider* other) {
    if (_hasFired || !other) return;
    const PeltoCharacter* character = other->sceneObject()->GetComponent<PeltoCharacter>();
    const MorvellaManager* chain = MorvellaManager::instance();
    if (!character || !chain || !chain->IsConnected(character)) return;
    // Set before the Activate calls, so an entry raised from inside them stops at the first test.
    // It stays set even if neither component exists.
    _hasFired = true;
    if (auto* activated = sceneObject()->GetComponent<BaseActivatedObject>()) activated->Activate();
    if (auto* activated = sceneObject()->GetComponent<ActivatedObject>()) activated->Activate();
}

}  // namespace morvella
