/*
 * Holds one join and passes a chain walk outward to the partner or inward to the branch.
 * ConnectNode and DisconnectNode change the record, the main collider and the connected flag
 * together, and a call that does not fit the current record changes none of them.
 */
#include "chain/nodegraph/MVRigidbodyNodeSocket.h"

#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

engine::Vector3 MVRigidbodyNodeSocket::GetConnectionPosition() {
    engine::Rigidbody* body = _connectionBody.get();
    if (!body) return transform().position();
    // The anchor is local to the connection body. For an unrotated, unscaled body at (2, 1), an
    // anchor of (0.5, 0) gives (2.5, 1).
    return body->transform().TransformPoint({_connectedAnchor.x, _connectedAnchor.y, 0});
}

MVConnectionState* MVRigidbodyNodeSocket::GetConnectionStateWith(MVRigidbodyNodeModule* mod) {
    // A socket with no module matches a null mod and answers its record.
    return _connection.mod.get() == mod ? &_connection : nullptr;
}

MVConnectionState* MVRigidbodyNodeSocket::GetConnectionStateWithout(MVRigidbodyNodeModule* mod) {
    MVRigidbodyNodeModule* joined = _connection.mod.get();
    // The first test matters only when both modules are null: it lets a free socket still answer
    // its record. A socket joined to M gives null for M and its record for another module.
    return !joined || joined != mod ? &_connection : nullptr;
}

void MVRigidbodyNodeSocket::ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod, float restLength) {
    // The first join wins. Overwriting it would leave the earlier partner still recording this
    // socket.
    if (_connection.node) return;
    _connection.Fill(node, mod, restLength);
    SetMainColliderEnabled(false);
    set_isConnected(true);
}

void MVRigidbodyNodeSocket::DisconnectNode(MVRigidbodyNode* node) {
    // A cut meant for another node must not free this socket.
    if (_connection.node.get() != node) return;
    _connection.Empty();
    SetMainColliderEnabled(true);
    set_isConnected(false);
}

bool MVRigidbodyNodeSocket::GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) {
    MVRigidbodyNode* partner = _connection.node.get();
    // A walk that did not come from the partner goes to it, including the first step, where prev
    // is null.
    if (partner && partner != prev) {
        next = partner;
        restLength = _restLengthBetweenMainBodyAndConnectionPosition;
        return true;
    }
    // Reached when the walk came from the partner or the socket is free. The branch supplies the
    // rest length for this particular socket.
    if (MVRigidbodyNodeBranch* branch = _parentNode.get()) {
        next = branch;
        restLength = branch->GetRestLength(this);
        return true;
    }
    return false;
}

void MVRigidbodyNodeSocket::Reflect(engine::Reflector& r) {
    MVRigidbodyNode::Reflect(r);
    // _connection is not passed to the reflector, so reflected data does not carry the join.
    r("_parentNode", _parentNode)("_connectionBody", _connectionBody)("_connectedAnchor", _connectedAnchor);
    r("_restLengthBetweenMainBodyAndConnectionPosition", _restLengthBetweenMainBodyAndConnectionPosition);
}

MV_REGISTER_COMPONENT(MVRigidbodyNodeSocket);

}  // namespace morvella
