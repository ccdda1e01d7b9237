/*
 * Resets the shared run-time data, then writes its six reflected switches into it, once, on
 * waking. Because the reset reaches data that other components write as well, this Awake has to
 * run before theirs, as with ChainControlFlags.
 */
#include "devtools/ChainInAirFlags.h"

#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void ChainInAirFlags::Reflect(engine::Reflector& r) {
    r("_canConnectCharacter", _canConnectCharacter)("_canDisconnectCharacters", _canDisconnectCharacters);
    r("_canAdjustPosition", _canAdjustPosition)("_canChangeUnderside", _canChangeUnderside);
    r("_canAdjustTailCharacter", _canAdjustTailCharacter)("_isTrackingCameraToPlayer",
                                                          _isTrackingCameraToPlayer);
}

void ChainInAirFlags::Awake() {
    // The reset has to precede the setters; run after them, it could wipe out what they wrote.
    MVRuntimeData::Initialize();
    MVRuntimeData::set_CanConnectCharacter(_canConnectCharacter);
    MVRuntimeData::set_CanDisconnectCharacters(_canDisconnectCharacters);
    MVRuntimeData::set_CanAdjustPosition(_canAdjustPosition);
    MVRuntimeData::set_CanChangeUnderside(_canChangeUnderside);
    MVRuntimeData::set_CanAdjustTailCharacter(_canAdjustTailCharacter);
    MVRuntimeData::set_IsTrackingCameraToPlayer(_isTrackingCameraToPlayer);
}

MV_REGISTER_COMPONENT(ChainInAirFlags);

}  // namespace morvella
