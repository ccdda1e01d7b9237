/*
 * Registers a component type that adds no behaviour of its own.
 */
#include "devtools/TinySceneLoader.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TinySceneLoader);

}  // namespace morvella
