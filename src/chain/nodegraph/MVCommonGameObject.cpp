/*
 * Hands out the object's bodies and colliders as plain pointers in freshly built vectors, in
 * stored order, and lists its references for the reflector. The fields are private and have no
 * setters, so Reflect is where their values come in.
 */
#include "chain/nodegraph/MVCommonGameObject.h"

#include "chain/nodegraph/MVGameObjectColliderModule.h"
#include "chain/nodegraph/MVGameObjectImageModule.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

std::string MVCommonGameObject::GetObjectID() {
    throw NodeGraphNotImplemented("MVCommonGameObject", "GetObjectID");
}

std::vector<engine::Rigidbody*> MVCommonGameObject::GetRigidbodies() {
    std::vector<engine::Rigidbody*> bodies;
    // An unset reference is passed on as null, so callers test each pointer, as
    // MVGameObjectBase::Start does with the colliders.
    for (const auto& b : _bodies) bodies.push_back(b.get());
    return bodies;
}

engine::Collider* MVCommonGameObject::GetMainCollider() {
    throw NodeGraphNotImplemented("MVCommonGameObject", "GetMainCollider");
}

std::vector<engine::Collider*> MVCommonGameObject::GetColliders() {
    std::vector<engine::Collider*> colliders;
    for (const auto& c : _colliders) colliders.push_back(c.get());
    return colliders;
}

void MVCommonGameObject::Reflect(engine::Reflector& r) {
    r("_nodeModule", _nodeModule)("_imageModule", _imageModule)("_colliderModule", _colliderModule);
    r("_mainRigidbody", _mainRigidbody)("_colliders", _colliders)("_bodies", _bodies);
}

MV_REGISTER_COMPONENT(MVCommonGameObject);
MV_REGISTER_COMPONENT(MVRagdollGameObject);

}  // namespace morvella
