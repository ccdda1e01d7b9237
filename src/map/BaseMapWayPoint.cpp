/*
 * Registers both pin address components and reflects the default one's string under the key
 * `Address`.
 */
#include "map/BaseMapWayPoint.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapWayPoint);
MV_REGISTER_COMPONENT(DefaultMapWayPoint);

void DefaultMapWayPoint::Reflect(engine::Reflector& r) {
    r("Address", _address);
}

}  // namespace morvella
