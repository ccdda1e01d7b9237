/*
 * Turns a request into a physical join and later undoes it. TryConnectNode reads both nodes, adds
 * two hinges to the relay's own object, writes the join records and tells the modules last. The
 * relay records both nodes, while each of those records the other directly, so a walk from socket
 * to socket does not pass through the relay. DestroyAndDisconnect relies on the references a
 * successful TryConnectNode stored, and it does not call the modules' Disconnect.
 */
#include "chain/nodegraph/MVRigidbodyNodeRelay.h"

#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/MVRigidbodyNodeRequest.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

engine::HingeJoint* AddHinge(engine::SceneObject& relay, engine::Rigidbody* to,
                             engine::Vector2 connectedAnchor) {
    auto* joint = relay.AddComponent<engine::HingeJoint>();
    // Configured while switched off so the Box2D joint is made once, from the final fields.
    joint->set_enabled(false);
    joint->set_connectedBody(to);
    // Automatic placement is off so that the anchor set next, given in the connected body's local
    // space, is the one used.
    joint->set_autoConfigureConnectedAnchor(false);
    joint->set_connectedAnchor(connectedAnchor);
    joint->set_enabled(true);
    return joint;
}

}  // namespace

engine::Vector3 MVRigidbodyNodeRelay::GetConnectionPosition() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeRelay", "GetConnectionPosition");
}

// TryConnectNode asks for anchors before adding hinges, so a relay offered as a request's node
// throws here with nothing built.
engine::Vector2 MVRigidbodyNodeRelay::GetConnectedAnchor() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeRelay", "GetConnectedAnchor");
}

bool MVRigidbodyNodeRelay::TryConnectNode(const MVRigidbodyNodeRequest& req) {
    MVRigidbodyNode* a = req.a.get();
    MVRigidbodyNode* b = req.b.get();
    if (!a || !b) return false;
    engine::Rigidbody* bodyA = a->GetConnectionBody();
    engine::Rigidbody* bodyB = b->GetConnectionBody();
    if (!bodyA || !bodyB) return false;
    // Read what may fail before anything is made.
    const engine::Vector2 anchorA = a->GetConnectedAnchor();
    const engine::Vector2 anchorB = b->GetConnectedAnchor();
    const float restA = a->GetRestLengthBetweenMainbodyAndConnectionPosition();
    const float restB = b->GetRestLengthBetweenMainbodyAndConnectionPosition();

    // Both hinges turn about the relay's own origin.
    engine::HingeJoint* jointA = AddHinge(*sceneObject(), bodyA, anchorA);
    engine::HingeJoint* jointB = AddHinge(*sceneObject(), bodyB, anchorB);
    // A node may have no main collider; the join goes ahead without it.
    if (engine::Collider* c = a->GetMainCollider()) c->set_enabled(false);
    if (engine::Collider* c = b->GetMainCollider()) c->set_enabled(false);

    MVRigidbodyNodeModule* modA = req.modA.get();
    MVRigidbodyNodeModule* modB = req.modB.get();
    // Each record gets the rest length of one side. With restA 0.5 and restB 0.3, the relay's
    // records hold 0.5 for a and 0.3 for b, a's record of b holds 0.5, and b's record of a holds
    // 0.3.
    ConnectNode(a, modA, restA);
    ConnectNode(b, modB, restB);
    a->ConnectNode(b, modB, restA);
    b->ConnectNode(a, modA, restB);
    _nodeA.Reset(a);
    _jointA.Reset(jointA);
    _nodeB.Reset(b);
    _jointB.Reset(jointB);
    // Either module may be absent. The one present is still told, with null for its partner, which
    // a ragdoll module ignores.
    if (modA) modA->Connect(modB);
    if (modB) modB->Connect(modA);
    return true;
}

void MVRigidbodyNodeRelay::DestroyAndDisconnect() {
    // Each node is given its partner because a socket empties its record only for the node it
    // holds. If the partner reads as null, a socket whose record also reads as null still matches
    // and is freed.
    if (MVRigidbodyNode* a = _nodeA.get()) a->DisconnectNode(_nodeB.get());
    if (MVRigidbodyNode* b = _nodeB.get()) b->DisconnectNode(_nodeA.get());
    // The hinges let go now; the object goes at the end of the frame.
    for (const auto& joint : {_jointA, _jointB})
        if (engine::Joint* j = joint.get()) j->set_enabled(false);
    MVGlobalUtility::Destroy(sceneObject());
}

void MVRigidbodyNodeRelay::Reflect(engine::Reflector& r) {
    MVRigidbodyNode::Reflect(r);
    r("_nodeA", _nodeA)("_jointA", _jointA)("_nodeB", _nodeB)("_jointB", _jointB);
}

MV_REGISTER_COMPONENT(MVRigidbodyNodeRelay);

}  // namespace morvella
