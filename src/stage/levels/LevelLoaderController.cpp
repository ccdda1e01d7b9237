/*
 * Registers the controller and binds its loader reference, the link between the level model and
 * the loader.
 */
#include "stage/levels/LevelLoaderController.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LevelLoaderController);

void LevelLoaderController::Reflect(engine::Reflector& r) {
    r("levelLoader", levelLoader);
}

}  // namespace morvella
