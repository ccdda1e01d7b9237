/*
 * Holds what graph nodes have in common, namely the filling of a join record, the reflected fields
 * and the switch for the node's own collider, and leaves joining and walking to derived classes.
 */
#include "chain/nodegraph/MVRigidbodyNode.h"

#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

// Empty() comes through here with nulls and 0, so clearing a record resets the rest length along
// with both references.
void MVConnectionState::Fill(MVRigidbodyNode* n, MVRigidbodyNodeModule* m, float rest) {
    node.Reset(n);
    mod.Reset(m);
    restLength = rest;
}

void MVRigidbodyNode::Reflect(engine::Reflector& r) {
    r("_mainBody", _mainBody)("_mainCollider", _mainCollider)("_module", _module)("_isConnected",
                                                                                  _isConnected);
    r("_useConstraint", _useConstraint)("_nodeType", _nodeType)("_connectionConstraint",
                                                                _connectionConstraint);
}

void MVRigidbodyNode::SetMainColliderEnabled(bool enabled) {
    if (engine::Collider* c = _mainCollider.get()) c->set_enabled(enabled);
}

}  // namespace morvella
