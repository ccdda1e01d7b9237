/*
 * Answers questions about an object's joins and keeps its order number in step with them. The
 * ragdoll module forwards to its branch and turns an absent branch into null, zero or false; the
 * test module answers from its one node. The joins themselves live in the nodes' records, so those
 * records must be written or emptied before the module is told. Connect can only raise the
 * ragdoll's current order, and Disconnect lowers it once the branch counts no join. Operations a
 * module does not support throw NodeGraphNotImplemented.
 */
#include "chain/nodegraph/MVRigidbodyNodeModule.h"

#include <algorithm>

#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeSingleLink.h"
#include "chain/nodegraph/MVRigidbodyNodeSocket.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

// Compares by identity. Null is turned away first because an empty entry in _nodes would otherwise
// compare equal to it.
bool MVRigidbodyNodeModule::Contains(const MVRigidbodyNode* node) const {
    return node &&
           std::any_of(_nodes.begin(), _nodes.end(), [node](const auto& n) { return n.get() == node; });
}

void MVRigidbodyNodeModule::SetEnabledToConnectionColliders(bool enabled) {
    // Entries can read as null, and those are skipped so the remaining colliders still change.
    for (const auto& ref : _connectionColliders)
        if (engine::Collider* c = ref.get()) c->set_enabled(enabled);
}

void MVRigidbodyNodeModule::Reflect(engine::Reflector& r) {
    // Awake copies _orderInConnection over the current order, so a current value read in before
    // Awake does not outlive it.
    r("_orderInConnection", _orderInConnection)("_currentOrderInConnection", _currentOrderInConnection);
    r("_nodes", _nodes)("_connectionColliderLayer", _connectionColliderLayer)("_connectionColliders",
                                                                              _connectionColliders);
}

// Ragdoll module ------------------------------------------------------------------------------

MVRigidbodyNode* MVRigidbodyNodeRagdollModule::GetMainNode() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeRagdollModule", "GetMainNode");
}

MVRigidbodyNode* MVRigidbodyNodeRagdollModule::FindNearestNode(engine::Vector3 position,
                                                               SelectingOption option) {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetNearestNode(position, option) : nullptr;
}

MVRigidbodyNode* MVRigidbodyNodeRagdollModule::FindBestNode(MVRigidbodyNode* node, SelectingOption option,
                                                            MVRigidbodyNode* ignore) {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetNode(node, option, ignore) : nullptr;
}

MVConnectionState* MVRigidbodyNodeRagdollModule::GetConnectionStateWith(MVRigidbodyNodeModule* mod) {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetConnectionStateWith(mod) : nullptr;
}

MVConnectionState* MVRigidbodyNodeRagdollModule::GetConnectionStateWithout(MVRigidbodyNodeModule* mod) {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetConnectionStateWithout(mod) : nullptr;
}

MVConnectionState* MVRigidbodyNodeRagdollModule::GetConnectionStateWithConnectionCount(int min, int max) {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetConnectionStatusWithConnectionCount(min, max) : nullptr;
}

int MVRigidbodyNodeRagdollModule::GetConnectionCount() {
    MVRigidbodyNodeBranch* b = _node.get();
    return b ? b->GetConnectionCount() : 0;
}

bool MVRigidbodyNodeRagdollModule::IsReachedMaxConnectionCount() {
    MVRigidbodyNodeBranch* b = _node.get();
    return b && b->IsReachedMaxConnectionCount();
}

// Taking the larger value makes the result the same whichever side is told first. With orders 1
// and 3, the first module goes to max(1, 3) = 3 and the second then computes max(3, 3) = 3. A join
// with no module on the other side leaves the order alone.
void MVRigidbodyNodeRagdollModule::Connect(MVRigidbodyNodeModule* other) {
    if (!other) return;
    SetCurrentOrderInConnection(
        std::max(GetCurrentOrderInConnection(), other->GetCurrentOrderInConnection()));
}

void MVRigidbodyNodeRagdollModule::Disconnect(MVRigidbodyNodeModule*) {
    // The count comes from the branch, so the cut must already be in the node records; otherwise
    // the raised order stays. The argument plays no part, since any remaining join keeps the order
    // up.
    if (GetConnectionCount() > 0) return;
    // An own order of 1 raised to 3 returns to min(3, 1) = 1. A current order already below the
    // own one is kept: min(0, 1) = 0.
    SetCurrentOrderInConnection(std::min(GetCurrentOrderInConnection(), orderInConnection()));
}

void MVRigidbodyNodeRagdollModule::Reflect(engine::Reflector& r) {
    MVRigidbodyNodeModule::Reflect(r);
    r("_node", _node);
}

// Test module ---------------------------------------------------------------------------------

bool MVRigidbodyNodeTestModule::IsNodeJoined() const {
    const MVRigidbodyNode* n = _node.get();
    if (!n) return false;
    // A single link's ConnectNode does not call set_isConnected as a socket's does, so its filled
    // ends are counted instead of reading the flag.
    if (const auto* link = dynamic_cast<const MVRigidbodyNodeSingleLink*>(n))
        return link->GetConnectionCount() > 0;
    return n->isConnected();
}

MVRigidbodyNode* MVRigidbodyNodeTestModule::FindNearestNode(engine::Vector3, SelectingOption option) {
    if (!_node) return nullptr;
    // One filled end of a single link is enough to count as joined. Such a node passes
    // ConnectingOnly and fails NotConnecingOnly even while its second end is free.
    const bool joined = IsNodeJoined();
    switch (option) {
        case SelectingOption::ConnectingOnly:
            return joined ? _node.get() : nullptr;
        case SelectingOption::NotConnecingOnly:
            return joined ? nullptr : _node.get();
    }
    // Reached only by an option value outside the two cases, which selects nothing.
    return nullptr;
}

MVRigidbodyNode* MVRigidbodyNodeTestModule::FindBestNode(MVRigidbodyNode*, SelectingOption option,
                                                         MVRigidbodyNode* ignore) {
    // There is no second node to fall back on, so ignoring this one leaves no candidate.
    if (ignore && ignore == _node.get()) return nullptr;
    // The empty position is harmless because FindNearestNode does not read it; the option alone
    // decides.
    return FindNearestNode({}, option);
}

MVConnectionState* MVRigidbodyNodeTestModule::GetConnectionStateWith(MVRigidbodyNodeModule* mod) {
    MVRigidbodyNode* n = _node.get();
    return n ? n->GetConnectionStateWith(mod) : nullptr;
}

MVConnectionState* MVRigidbodyNodeTestModule::GetConnectionStateWithout(MVRigidbodyNodeModule* mod) {
    MVRigidbodyNode* n = _node.get();
    return n ? n->GetConnectionStateWithout(mod) : nullptr;
}

void MVRigidbodyNodeTestModule::Connect(MVRigidbodyNodeModule*) {
    throw NodeGraphNotImplemented("MVRigidbodyNodeTestModule", "Connect");
}

void MVRigidbodyNodeTestModule::Disconnect(MVRigidbodyNodeModule*) {
    throw NodeGraphNotImplemented("MVRigidbodyNodeTestModule", "Disconnect");
}

void MVRigidbodyNodeTestModule::Reflect(engine::Reflector& r) {
    MVRigidbodyNodeModule::Reflect(r);
    r("_node", _node);
}

// Only the two concrete modules are registered; the base has pure virtual methods and cannot be
// created.
MV_REGISTER_COMPONENT(MVRigidbodyNodeRagdollModule);
MV_REGISTER_COMPONENT(MVRigidbodyNodeTestModule);

}  // namespace morvella
