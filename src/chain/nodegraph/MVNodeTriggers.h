#pragma once
// The node graph's scene triggers: a connector that joins what enters its area to its own
// object, a disconnector that removes what enters from its chain, and a repulsion object that
// removes what it touches (Negative contacts) and knocks it away. A removed object is grey,
// and cannot be joined, for 2 s.

#include "chain/nodegraph/MVGameObjectColliderModule.h"
#include "chain/nodegraph/MVNodeRemoval.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVGameObjectBase;

class MVTriggerNodeConnector : public engine::Component, public engine::ContactListener {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVGameObjectBase> _mvGameObject;
};

class MVTriggerNodeDisconnector : public engine::Component, public engine::ContactListener {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }
    /// The removal callback: greys the removed object.
    void OnDisconnected(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod);

protected:
    /// Ending early gives back what it greyed.
    void OnDisable() override { _greyed.EndAll(); }

private:
    engine::Routine Greying(MVRigidbodyNodeModule* mod);
    MVGreyedObjects _greyed;
};

class MVTestRepulsionObject : public engine::Component {
public:
    void OnCollision(MVCollisionType type, const engine::Collision& collision, MVGameObjectBase* hit);
    void OnDisconnected(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod);
    bool canDisconnect() const { return _canDisconnect; }
    void set_canDisconnect(bool on) { _canDisconnect = on; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDisable() override { _greyed.EndAll(); }
    void OnDestroy() override;

private:
    engine::Routine Greying(MVRigidbodyNodeModule* mod);

    engine::Ref<MVGameObjectColliderModule> colliderModule;
    // Nothing reads it.
    float _feedbackInterval = 0.5f;
    engine::ForceMode _feedbackForceMode = engine::ForceMode::Force;
    float _feedbackForce = 30;
    float _feedbackTorque = 10;
    bool _canDisconnect = true;
    int _listener = 0;
    MVGreyedObjects _greyed;
};

}  // namespace morvella
