/*
 * Binds the authored references to the three particle pools, from which the score effect emitter
 * picks by burst size.
 */
#include "stage/scoring/ParticleSystemPoolDictionary.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ParticleSystemPoolDictionary);

void ParticleSystemPoolDictionary::Reflect(engine::Reflector& r) {
    r("_moneySmall", _moneySmall)("_moneyMedium", _moneyMedium)("_moneyLarge", _moneyLarge);
}

}  // namespace morvella
