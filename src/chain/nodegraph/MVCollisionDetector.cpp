/*
 * Forwards physics contacts to a collider module, together with this detector's collision type,
 * when the other side's transform is found in TransformToMVGameObjectMap. Contacts with anything
 * not in the map are dropped, as are all contacts while no module is set.
 */
#include "chain/nodegraph/MVCollisionDetector.h"

#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/TransformToMVGameObjectMap.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVCollisionDetector::OnCollisionEnter(const engine::Collision& collision) {
    // The other party is the other collider's body's object, or the collider's own without a body.
    engine::SceneObject* other = collision.rigidbody()  ? collision.rigidbody()->sceneObject()
                                 : collision.collider() ? collision.collider()->sceneObject()
                                                        : nullptr;
    MVGameObjectBase* hit = nullptr;
    if (!other || !TransformToMVGameObjectMap::TryGetValue(&other->transform(), hit)) return;
    if (MVGameObjectColliderModule* mod = _colliderMod.get())
        mod->DoCollision(_collisionType, collision, hit);
}

// Looks up the collider's own transform, whereas a collision prefers that of the body. A collider
// on a child object is therefore found here only if the child itself is in the map.
void MVCollisionDetector::OnTriggerEnter(engine::Collider* other) {
    MVGameObjectBase* owner = nullptr;
    if (!other || !TransformToMVGameObjectMap::TryGetValue(&other->transform(), owner)) return;
    if (MVGameObjectColliderModule* mod = _colliderMod.get()) mod->DoTrigger(_collisionType, other, owner);
}

void MVCollisionDetector::Reflect(engine::Reflector& r) {
    r("_colliderMod", _colliderMod)("_collisionType", _collisionType);
}

MV_REGISTER_COMPONENT(MVCollisionDetector);

}  // namespace morvella
