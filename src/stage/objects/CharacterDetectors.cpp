/*
 * Registers four concrete detectors, each fixing a generic template to one component type.
 */
#include "stage/objects/CharacterDetectors.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PeltoCharacterCollisionDetector);
MV_REGISTER_COMPONENT(PeltoCharacterTriggerDetector);
MV_REGISTER_COMPONENT(FallingObjectCollisionDetector);
MV_REGISTER_COMPONENT(FallingObjectTriggerDetector);

}  // namespace morvella
