/*
 * Registers the do-nothing base so scene data can name it.
 */
#include "stage/activation/BaseActivatedObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseActivatedObject);

}  // namespace morvella
