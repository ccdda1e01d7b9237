/*
 * Registers the controls singleton and ties its velocity adjuster reference to reflected data
 * under `_velocityAdjuster`.
 */
#include "chain/MVPlayerControlsSystem.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVPlayerControlsSystem::Reflect(engine::Reflector& r) {
    r("_velocityAdjuster", _velocityAdjuster);
}

MV_REGISTER_COMPONENT(MVPlayerControlsSystem);

}  // namespace morvella
