#pragma once
// A growing pool of particle effects (the score effects). A system comes back empty when it
// is deactivated, so an effect returns to the pool by switching its object off.

#include "core/pools/BaseObjectPool.h"
#include "engine/render/Render.h"

namespace morvella::Common::ObjectPool {

class ParticleSystemObjectPool : public BaseObjectPool<engine::ParticleSystem> {};

}  // namespace morvella::Common::ObjectPool
