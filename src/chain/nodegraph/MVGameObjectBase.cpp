/*
 * Walks the colliders that the subclass supplies, skips null ones, and maps each remaining
 * transform, then the object's own, to this object.
 */
#include "chain/nodegraph/MVGameObjectBase.h"

#include "chain/nodegraph/TransformToMVGameObjectMap.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace morvella {

void MVGameObjectBase::Start() {
    for (engine::Collider* collider : GetColliders())
        if (collider) TransformToMVGameObjectMap::Add(&collider->transform(), this);
    TransformToMVGameObjectMap::Add(&transform(), this);
}

}  // namespace morvella
