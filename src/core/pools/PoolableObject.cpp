/*
 * Keeps no in-use flag of its own: availability is read from activeSelf, so a direct SetActive on
 * the scene object also takes or returns it.
 */
#include "core/pools/PoolableObject.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::RefinedUnit {

bool PoolableObject::IsAvailable() const {
    return !sceneObject()->activeSelf();
}

void PoolableObject::ActivatePoolable() {
    sceneObject()->SetActive(true);
}

void PoolableObject::DisactivatePoolable() {
    sceneObject()->SetActive(false);
}

MV_REGISTER_COMPONENT(PoolableObject);

}  // namespace morvella::RefinedUnit
