#pragma once
// The global scene's particle provider: one default system.

#include "core/particles/BaseParticleSystemProvider.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class GlobalParticleSystemProvider : public BaseParticleSystemProvider {
public:
    engine::ParticleSystem* GetDefault() override { return defaultParticleSystem.get(); }
    void Reflect(engine::Reflector& r) override { r("defaultParticleSystem", defaultParticleSystem); }

    engine::Ref<engine::ParticleSystem> defaultParticleSystem;
};

}  // namespace morvella
