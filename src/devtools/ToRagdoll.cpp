/*
 * Logs a notice each time the component is constructed and exposes two object references to
 * reflection.
 */
#include "devtools/ToRagdoll.h"

#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(ToRagdoll);

ToRagdoll::ToRagdoll() {
    // Reflect cannot have run yet, so _parent and _rootBone are still empty here.
    kLog.Info("ToRagdoll: objects cannot be copied while a component is being made; nothing is copied");
}

void ToRagdoll::Reflect(engine::Reflector& r) {
    r("parent", _parent)("rootBone", _rootBone);
}

}  // namespace morvella
