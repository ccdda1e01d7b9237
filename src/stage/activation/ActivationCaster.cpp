/*
 * Ties two events bound in scene data to the on and off hooks inherited from ActivatedObject.
 */
#include "stage/activation/ActivationCaster.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationCaster);

void ActivationCaster::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("onActivate", _onActivate)("onDisactivate", _onDisactivate);
}

}  // namespace morvella
