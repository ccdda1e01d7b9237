#pragma once
// Sits on a body of a node-graph object and hands its collision begins and trigger entries,
// traced back to the node-graph object on the other side, to a collider module.

#include "chain/nodegraph/MVGameObjectColliderModule.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVCollisionDetector : public engine::Component, public engine::ContactListener {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }

    void set_colliderMod(MVGameObjectColliderModule* mod) { _colliderMod.Reset(mod); }
    void set_collisionType(MVCollisionType type) { _collisionType = type; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVGameObjectColliderModule> _colliderMod;
    MVCollisionType _collisionType = MVCollisionType::Positive;
};

}  // namespace morvella
