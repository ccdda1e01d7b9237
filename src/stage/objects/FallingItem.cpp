#include "stage/objects/FallingItem.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FallingItem);

}  // namespace morvella
