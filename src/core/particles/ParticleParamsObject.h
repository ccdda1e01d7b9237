#pragma once
// Particle parameters authored as a settings asset.

#include "core/particles/BaseParticleParamsObject.h"

namespace morvella {

class ParticleParamsObject : public BaseParticleParamsObject {
public:
    const ParticleParams* GetParams() const override { return &particleParams; }
    void Reflect(engine::Reflector& r) override { r("particleParams", particleParams); }

    ParticleParams particleParams;
};

}  // namespace morvella
