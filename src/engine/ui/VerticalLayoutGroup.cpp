/*
 * Registers VerticalLayoutGroup as a component with the engine's type registry.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(VerticalLayoutGroup);

}  // namespace engine
