/*
 * Keeps a running count and hands the owner to engine::Destroy when it is reached.
 */
#include "chain/DestroyCounter.h"

#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void DestroyCounter::IncrementCounter() {
    ++_counter;
    // With the default limit of 0, the first call already destroys.
    if (_counter >= _counterLimit) engine::Destroy(sceneObject());
}

void DestroyCounter::Reflect(engine::Reflector& r) {
    r("counter", _counter)("counterLimit", _counterLimit);
}

MV_REGISTER_COMPONENT(DestroyCounter);

}  // namespace morvella
