/*
 * Passes a level from the model through its controller to the loader.
 */
#include "stage/levels/LevelLoaderModel.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LevelLoaderModel);

void LevelLoaderModel::Reflect(engine::Reflector& r) {
    r("controller", controller);
}

void LevelLoaderModel::LoadLevel(const LevelSettings& settings) {
    LevelLoaderController* c = controller.get();
    // Both links are resolved again on each call, so a reassigned controller or loader takes
    // effect at the next load.
    if (BaseLevelLoader* loader = c ? c->levelLoader.get() : nullptr) loader->LoadLevel(settings);
}

}  // namespace morvella
