#pragma once
// A settings asset that hands out particle parameters; the base has none.

#include "core/particles/ParticleParams.h"
#include "engine/scene/Asset.h"

namespace morvella {

class BaseParticleParamsObject : public engine::Asset {
public:
    virtual const ParticleParams* GetParams() const { return nullptr; }
};

}  // namespace morvella
