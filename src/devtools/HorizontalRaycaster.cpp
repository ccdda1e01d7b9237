/*
 * Registers a component that adds no behaviour to the engine's base.
 */
#include "devtools/HorizontalRaycaster.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(HorizontalRaycaster);

}  // namespace morvella
