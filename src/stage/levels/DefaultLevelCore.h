#pragma once
// The level core of the stage scene: hands out the assets provider set in the scene.
//
//   {"type": "DefaultLevelCore", "settingsProvider": "LevelCore"}

#include "engine/scene/Object.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"

namespace morvella {

class DefaultLevelCore : public BaseLevelCore {
public:
    BaseLevelAssetsProvider* GetAssetsProvider() const override { return settingsProvider.get(); }
    void Reflect(engine::Reflector& r) override;

    engine::Ref<BaseLevelAssetsProvider> settingsProvider;
};

}  // namespace morvella
