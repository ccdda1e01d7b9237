#include "map/MultiPathRailer.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MultiPathRailer);

void MultiPathRailer::Reflect(engine::Reflector& r) {
    r("back", _back)("front", _front);
}

}  // namespace morvella
