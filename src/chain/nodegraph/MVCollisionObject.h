#pragma once
// A node-graph object made only of colliders and a node module; it answers nothing else.

#include "chain/nodegraph/MVGameObjectBase.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVCollisionObject : public MVGameObjectBase {
public:
    std::string GetObjectID() override;
    engine::Rigidbody* GetMainRigidbody() override;
    std::vector<engine::Rigidbody*> GetRigidbodies() override;
    engine::Collider* GetMainCollider() override;
    std::vector<engine::Collider*> GetColliders() override;
    MVRigidbodyNodeModule* GetRigidbodyNodeModule() override;
    MVGameObjectImageModule* GetImageModule() override;
    MVGameObjectColliderModule* GetColliderModule() override;

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<MVRigidbodyNodeModule> _nodeModule;
};

}  // namespace morvella
