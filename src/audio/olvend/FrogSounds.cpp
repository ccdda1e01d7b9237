/*
 * Registers the asset type and ties each clip list to the field name it has in the settings data,
 * so loading can fill it.
 */
#include "audio/olvend/FrogSounds.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::VL3 {

MV_REGISTER_ASSET(FrogSounds);

void FrogSounds::Reflect(engine::Reflector& r) {
    r("m_jump", m_jump)("m_croak", m_croak)("m_spit", m_spit)("m_callForHelp", m_callForHelp);
    r("m_squish", m_squish)("m_tongueShoot", m_tongueShoot)("m_tongueRetract", m_tongueRetract)(
        "m_tongueStick", m_tongueStick);
}

}  // namespace morvella::VL3
