/*
 * Hands the scene object to the registry at Start. The component is destroyed only after that
 * call, so registration happens once.
 */
#include "stage/objects/AutoDestroyRegister.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void AutoDestroyRegister::Start() {
    BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance();
    if (!registry) return;
    registry->Regist(sceneObject());
    MVGlobalUtility::Destroy(this);
}

MV_REGISTER_COMPONENT(AutoDestroyRegister);

}  // namespace morvella
