/*
 * Registers the volume asset with the type registry and binds its three fields to their JSON keys.
 */
#include "audio/olvend/SoundSettings.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::SoundManager {

MV_REGISTER_ASSET(SoundSettings);

void SoundSettings::Reflect(engine::Reflector& r) {
    r("master", master)("se", se)("bgm", bgm);
}

}  // namespace morvella::Olvend::SoundManager
