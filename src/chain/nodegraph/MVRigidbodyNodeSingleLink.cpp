/*
 * Keeps up to two joins and lets a chain be walked through them: coming in from the node at one
 * end leads to the node at the other. An end counts as free when its node reads as absent, and A
 * is filled before B. The state getters return pointers into the node itself, so they must not
 * outlive it.
 */
#include "chain/nodegraph/MVRigidbodyNodeSingleLink.h"

#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

int MVRigidbodyNodeSingleLink::GetConnectionCount() const {
    return (_connectionA.node ? 1 : 0) + (_connectionB.node ? 1 : 0);
}

MVConnectionState* MVRigidbodyNodeSingleLink::GetConnectionStateWith(MVRigidbodyNodeModule* mod) {
    for (MVConnectionState* end : {&_connectionA, &_connectionB})
        if (end->mod && end->mod.get() == mod) return end;
    return nullptr;
}

MVConnectionState* MVRigidbodyNodeSingleLink::GetConnectionStateWithout(MVRigidbodyNodeModule* mod) {
    // With modules M and N at the ends, asking without M gives N's end. A null mod gives the first
    // end that has a module, and a link with no modules gives null.
    for (MVConnectionState* end : {&_connectionA, &_connectionB})
        if (end->mod && end->mod.get() != mod) return end;
    return nullptr;
}

void MVRigidbodyNodeSingleLink::ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod,
                                            float restLength) {
    // When both ends are taken, the new node is not recorded and the existing joins stay as they
    // are.
    if (!_connectionA.node)
        _connectionA.Fill(node, mod, restLength);
    else if (!_connectionB.node)
        _connectionB.Fill(node, mod, restLength);
    SetMainColliderEnabled(false);
}

void MVRigidbodyNodeSingleLink::DisconnectNode(MVRigidbodyNode* node) {
    // At most one end is emptied, with A tested first, so a node recorded at both ends needs two
    // calls.
    if (_connectionA.node.get() == node)
        _connectionA.Empty();
    else if (_connectionB.node.get() == node)
        _connectionB.Empty();
    SetMainColliderEnabled(true);
}

bool MVRigidbodyNodeSingleLink::GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next,
                                            float& restLength) {
    // A null prev matches an empty end, which starts a walk from a link with one join: if A holds
    // a node and B is empty, the second test matches and next is A's node.
    if (_connectionA.node.get() == prev) {
        next = _connectionB.node.get();
        restLength = _connectionB.restLength;
        return true;
    }
    if (_connectionB.node.get() == prev) {
        next = _connectionA.node.get();
        restLength = _connectionA.restLength;
        return true;
    }
    return false;
}

bool MVRigidbodyNodeSingleLink::GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) {
    // Just one join gives a single way to go. With none there is nowhere to start and with two the
    // direction is open, so both return false and leave the outputs untouched.
    if (GetConnectionCount() != 1) return false;
    const MVConnectionState& end = _connectionA.node ? _connectionA : _connectionB;
    node = end.node.get();
    restLength = end.restLength;
    return true;
}

float MVConnectionNodeTest::GetRestLengthBetweenMainbodyAndConnectionPosition() {
    throw NodeGraphNotImplemented("MVConnectionNodeTest",
                                  "GetRestLengthBetweenMainbodyAndConnectionPosition");
}

void MVConnectionNodeTest::Reflect(engine::Reflector& r) {
    MVRigidbodyNode::Reflect(r);
    r("_connectedAnchor", _connectedAnchor);
}

MV_REGISTER_COMPONENT(MVConnectionNodeTest);

}  // namespace morvella
