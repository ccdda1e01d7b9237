/*
 * Gives out its stored colliders and node module; the other queries throw NodeGraphNotImplemented.
 * Code that handles objects through the base class must therefore know which queries it may ask of
 * this one.
 */
#include "chain/nodegraph/MVCollisionObject.h"

#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

// Throws instead of returning an empty id, so a caller cannot mistake the missing answer for a
// real one.
std::string MVCollisionObject::GetObjectID() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetObjectID");
}

engine::Rigidbody* MVCollisionObject::GetMainRigidbody() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetMainRigidbody");
}

std::vector<engine::Rigidbody*> MVCollisionObject::GetRigidbodies() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetRigidbodies");
}

engine::Collider* MVCollisionObject::GetMainCollider() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetMainCollider");
}

std::vector<engine::Collider*> MVCollisionObject::GetColliders() {
    std::vector<engine::Collider*> colliders;
    // A collider that is gone is passed on as null, which keeps the result in step with _colliders
    // by index; callers must test each entry.
    for (const auto& c : _colliders) colliders.push_back(c.get());
    return colliders;
}

// Null when no module is set or it is gone; unlike its neighbours, this does not throw.
MVRigidbodyNodeModule* MVCollisionObject::GetRigidbodyNodeModule() {
    return _nodeModule.get();
}

MVGameObjectImageModule* MVCollisionObject::GetImageModule() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetImageModule");
}

MVGameObjectColliderModule* MVCollisionObject::GetColliderModule() {
    throw NodeGraphNotImplemented("MVCollisionObject", "GetColliderModule");
}

void MVCollisionObject::Reflect(engine::Reflector& r) {
    r("_colliders", _colliders)("_nodeModule", _nodeModule);
}

MV_REGISTER_COMPONENT(MVCollisionObject);

}  // namespace morvella
