/*
 * Registers the asset type and ties its clip table to the settings data.
 */
#include "audio/olvend/MVSoundTableObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVSoundTableObject);

void MVSoundTableObject::Reflect(engine::Reflector& r) {
    r("clipTable", clipTable);
}

}  // namespace morvella
