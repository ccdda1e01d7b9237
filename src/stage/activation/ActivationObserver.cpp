/*
 * Exposes to scene data the two events that the component's enable and disable hooks raise.
 */
#include "stage/activation/ActivationObserver.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationObserver);

void ActivationObserver::Reflect(engine::Reflector& r) {
    r("_onEnabled", _onEnabled)("_onDisabled", _onDisabled);
}

}  // namespace morvella
