/*
 * Registers the two event providers and the pin locator base, and reflects the default provider's
 * tap source; its subject is not reflected.
 */
#include "map/BaseMapWayPointEventProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapWayPointEventProvider);
MV_REGISTER_COMPONENT(DefaultMapWayPointEventProvider);
MV_REGISTER_COMPONENT(BaseMapWayPointLocator);

void DefaultMapWayPointEventProvider::Reflect(engine::Reflector& r) {
    r("Tap", _tap);
}

}  // namespace morvella
