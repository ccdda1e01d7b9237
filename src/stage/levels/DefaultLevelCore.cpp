/*
 * Registers the level core and binds its provider reference, which stays empty when the data names
 * none.
 */
#include "stage/levels/DefaultLevelCore.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultLevelCore);

void DefaultLevelCore::Reflect(engine::Reflector& r) {
    r("settingsProvider", settingsProvider);
}

}  // namespace morvella
