/*
 * Registers FlagSystem and BaseCounter with the engine's component type registry.
 */
#include "core/flags/BaseCounter.h"
#include "core/flags/FlagSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FlagSystem);
MV_REGISTER_COMPONENT(BaseCounter);

}  // namespace morvella
