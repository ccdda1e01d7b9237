#pragma once
// Holds the loader the stage's level model forwards to.
//
//   {"type": "LevelLoaderController", "levelLoader": "LevelLoader"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/levels/BaseLevelLoader.h"

namespace morvella {

class LevelLoaderController : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

    engine::Ref<BaseLevelLoader> levelLoader;
};

}  // namespace morvella
