#pragma once
// An older settings asset of the global scene; nothing reads it.
//
//   {"type": "GlobalSettings", "addForceScaleAtConnection": 1.5}

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class GlobalSettings : public MVSettingsAsset {
public:
    float addForceScaleAtConnection = 1.5f;

    void Reflect(engine::Reflector& r) override { r("addForceScaleAtConnection", addForceScaleAtConnection); }
};

}  // namespace morvella
