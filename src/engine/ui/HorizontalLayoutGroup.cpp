/*
 * Registers the row layout group with the component type registry.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(HorizontalLayoutGroup);

}  // namespace engine
