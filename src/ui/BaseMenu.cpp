/*
 * Registers the do-nothing menu as a component the engine knows.
 */
#include "ui/BaseMenu.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMenu);

}  // namespace morvella
