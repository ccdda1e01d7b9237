#include "stage/levels/DefaultLevelAssetsProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultLevelAssetsProvider);

void DefaultLevelAssetsProvider::Reflect(engine::Reflector& r) {
    r("repTable", repTable);
}

}  // namespace morvella
