#pragma once
// The typed contact and trigger relays of the level objects: a character of the chain
// (PeltoCharacter) or a falling object (MVFallingObject) on the other side. Scenes name them.
//
//   {"type": "PeltoCharacterCollisionDetector", "filterTag": ""}

#include "chain/MVFallingObject.h"
#include "chain/PeltoCharacter.h"
#include "core/collisions/GenericsCollisionDetector.h"
#include "core/collisions/GenericsTriggerDetector.h"

namespace morvella {

/// The hash the level objects' per-character conditions use: the object's instance id.
inline int HashOf(const engine::Object* object) {
    return object ? static_cast<int>(object->GetInstanceID()) : 0;
}

class PeltoCharacterCollisionDetector : public GenericsCollisionDetector<PeltoCharacter> {};
class PeltoCharacterTriggerDetector : public GenericsTriggerDetector<PeltoCharacter> {};
class FallingObjectCollisionDetector : public GenericsCollisionDetector<MVFallingObject> {};
class FallingObjectTriggerDetector : public GenericsTriggerDetector<MVFallingObject> {};

}  // namespace morvella
