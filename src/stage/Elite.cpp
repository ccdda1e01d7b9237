/*
 * Registers the component and ties its one reference to the scene data key.
 */
#include "stage/Elite.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(Elite);

void Elite::Reflect(engine::Reflector& r) { r("_entireTransform", _entireTransform); }

}  // namespace morvella
