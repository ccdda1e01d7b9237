/*
 * Registers the particle pool as a component type; its behaviour is all inherited.
 */
#include "core/pools/ParticleSystemObjectPool.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella::Common::ObjectPool {

MV_REGISTER_COMPONENT(ParticleSystemObjectPool);

}  // namespace morvella::Common::ObjectPool
