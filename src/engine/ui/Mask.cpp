/*
 * Registers Mask as a component; its behaviour needs nothing more here.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(Mask);

}  // namespace engine
