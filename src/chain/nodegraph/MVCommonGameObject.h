#pragma once
// The node-graph object of bodies, colliders and modules, each set in the scene; the ragdoll
// kind adds nothing but its name.

#include "chain/nodegraph/MVGameObjectBase.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVCommonGameObject : public MVGameObjectBase {
public:
    std::string GetObjectID() override;
    engine::Rigidbody* GetMainRigidbody() override { return _mainRigidbody.get(); }
    std::vector<engine::Rigidbody*> GetRigidbodies() override;
    engine::Collider* GetMainCollider() override;
    std::vector<engine::Collider*> GetColliders() override;
    MVRigidbodyNodeModule* GetRigidbodyNodeModule() override { return _nodeModule.get(); }
    MVGameObjectImageModule* GetImageModule() override { return _imageModule.get(); }
    MVGameObjectColliderModule* GetColliderModule() override { return _colliderModule.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVRigidbodyNodeModule> _nodeModule;
    engine::Ref<MVGameObjectImageModule> _imageModule;
    engine::Ref<MVGameObjectColliderModule> _colliderModule;
    engine::Ref<engine::Rigidbody> _mainRigidbody;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::vector<engine::Ref<engine::Rigidbody>> _bodies;
};

/// A ragdoll of the node graph: an object whose node module is a ragdoll module.
class MVRagdollGameObject : public MVCommonGameObject {};

}  // namespace morvella
