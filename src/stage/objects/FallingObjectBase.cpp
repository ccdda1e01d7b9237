/*
 * Registers PhysicsBody so that scene data can create it.
 */
#include "stage/objects/FallingObjectBase.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PhysicsBody);

}  // namespace morvella
