#pragma once
// The fade times of the older scene loaders.

#include "engine/scene/Asset.h"

namespace morvella {

class SceneLoaderSettings : public engine::Asset {
public:
    float fadeOutTime = 0.5f;
    float fadeInTime = 0.5f;
    void Reflect(engine::Reflector& r) override { r("fadeOutTime", fadeOutTime)("fadeInTime", fadeInTime); }
};

}  // namespace morvella
