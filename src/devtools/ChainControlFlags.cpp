/*
 * Copies two reflected switches into the shared run-time data once, on waking; a later change to
 * the fields is not passed on until Awake runs again.
 */
#include "devtools/ChainControlFlags.h"

#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void ChainControlFlags::Reflect(engine::Reflector& r) {
    r("_canControlPlayer", _canControlPlayer)("_canAdjustFallingVelocity", _canAdjustFallingVelocity);
}

void ChainControlFlags::Awake() {
    MVRuntimeData::set_CanControlPlayer(_canControlPlayer);
    MVRuntimeData::set_CanAdjustFallingVelocity(_canAdjustFallingVelocity);
}

MV_REGISTER_COMPONENT(ChainControlFlags);

}  // namespace morvella
