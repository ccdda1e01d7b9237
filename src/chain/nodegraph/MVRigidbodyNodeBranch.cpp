/*
 * Answers for an object's joins by searching its sockets, whose own state is the only record of
 * what is joined. Searches run in list order and take the first match, except the nearest-node
 * search, which compares scores. A walk enters by one joined socket and leaves by another, and the
 * step's length is the branch length of the socket it leaves by. Calls that need a joint position,
 * an anchor or a join of the branch itself throw, so callers have to address a socket for those.
 */
#include "chain/nodegraph/MVRigidbodyNodeBranch.h"

#include <cmath>
#include <limits>

#include "chain/nodegraph/MVConnectionConstraint.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/MVRigidbodyNodeSocket.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

float Dot(engine::Vector3 a, engine::Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

engine::Vector3 MVRigidbodyNodeBranch::GetConnectionPosition() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeBranch", "GetConnectionPosition");
}

engine::Vector2 MVRigidbodyNodeBranch::GetConnectedAnchor() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeBranch", "GetConnectedAnchor");
}

float MVRigidbodyNodeBranch::GetRestLengthBetweenMainbodyAndConnectionPosition() {
    throw NodeGraphNotImplemented("MVRigidbodyNodeBranch",
                                  "GetRestLengthBetweenMainbodyAndConnectionPosition");
}

MVConnectionState* MVRigidbodyNodeBranch::GetConnectionStateWith(MVRigidbodyNodeModule* mod) {
    for (const auto& ref : _sockets) {
        MVRigidbodyNodeSocket* s = ref.get();
        // The record returned is the socket's own, so changes made through the pointer change that
        // socket's join.
        if (s && s->isConnected() && s->connection().mod.get() == mod) return s->GetConnectionStateWith(mod);
    }
    return nullptr;
}

MVConnectionState* MVRigidbodyNodeBranch::GetConnectionStateWithout(MVRigidbodyNodeModule* mod) {
    for (const auto& ref : _sockets) {
        MVRigidbodyNodeSocket* s = ref.get();
        // A joined socket whose partner reference is empty also matches here when `mod` is not
        // null.
        if (s && s->isConnected() && s->connection().mod.get() != mod)
            return s->GetConnectionStateWithout(mod);
    }
    return nullptr;
}

void MVRigidbodyNodeBranch::ConnectNode(MVRigidbodyNode*, MVRigidbodyNodeModule*, float) {
    throw NodeGraphNotImplemented("MVRigidbodyNodeBranch", "ConnectNode");
}

void MVRigidbodyNodeBranch::DisconnectNode(MVRigidbodyNode*) {
    throw NodeGraphNotImplemented("MVRigidbodyNodeBranch", "DisconnectNode");
}

bool MVRigidbodyNodeBranch::GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) {
    const MVRigidbodyNodeSocket* entry = nullptr;
    for (const auto& ref : _sockets)
        if (ref && ref->isConnected() && ref.get() == prev) {
            entry = ref.get();
            break;
        }
    // The walk must arrive from a joined socket of this branch; from any other node it ends here,
    // with next and restLength untouched.
    if (!entry) return false;
    // The first joined socket other than the entry is the way out. With sockets 0, 1 and 2 joined
    // and lengths 1, 1.5 and 2, entering by 0 leaves by 1 with a step of 1.5, and entering by 1 or
    // 2 leaves by 0 with a step of 1.
    for (size_t i = 0; i < _sockets.size(); ++i) {
        MVRigidbodyNodeSocket* s = _sockets[i].get();
        if (s && s->isConnected() && s != entry) {
            next = s;
            restLength = BranchLengthAt(i);
            return true;
        }
    }
    return false;
}

bool MVRigidbodyNodeBranch::GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) {
    // A walk that starts in the middle of a chain goes one way only, and the order of the sockets
    // decides which.
    for (size_t i = 0; i < _sockets.size(); ++i) {
        MVRigidbodyNodeSocket* s = _sockets[i].get();
        if (s && s->isConnected()) {
            node = s;
            restLength = BranchLengthAt(i);
            return true;
        }
    }
    return false;
}

int MVRigidbodyNodeBranch::GetConnectionCount() const {
    int count = 0;
    for (const auto& s : _sockets)
        if (s && s->isConnected()) ++count;
    return count;
}

float MVRigidbodyNodeBranch::GetRestLength(const MVRigidbodyNodeSocket* socket) const {
    // The null test keeps a null socket from matching an empty reference in the list and getting
    // that slot's length.
    for (size_t i = 0; i < _sockets.size(); ++i)
        if (socket && _sockets[i].get() == socket) return BranchLengthAt(i);
    return 1.0f;
}

MVRigidbodyNodeSocket* MVRigidbodyNodeBranch::GetNearestNode(engine::Vector3 position,
                                                             SelectingOption option) const {
    // Stays null when no socket is admitted, so callers must be ready for no result.
    MVRigidbodyNodeSocket* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& ref : _sockets) {
        MVRigidbodyNodeSocket* s = ref.get();
        if (!s || !Admits(option, s->isConnected())) continue;
        const float score = std::abs(Dot(position, s->GetConnectionPosition()));
        if (score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

MVRigidbodyNodeSocket* MVRigidbodyNodeBranch::GetNode(const MVRigidbodyNode* node, SelectingOption option,
                                                      const MVRigidbodyNode* ignore) const {
    if (!node) return nullptr;
    for (const auto& ref : _sockets) {
        MVRigidbodyNodeSocket* s = ref.get();
        // A null `ignore` excludes nothing, because empty references are already skipped by the
        // first test.
        if (!s || s == ignore || !Admits(option, s->isConnected())) continue;
        // The socket is passed first and the other node second, so the constraint is asked from
        // the socket's side.
        if (CheckIfCanConnectWithConstraint(*s, *node)) return s;
    }
    return nullptr;
}

MVConnectionState* MVRigidbodyNodeBranch::GetConnectionStatusWithConnectionCount(int min, int max) const {
    for (const auto& ref : _sockets) {
        MVRigidbodyNodeSocket* s = ref.get();
        if (!s || !s->isConnected()) continue;
        MVRigidbodyNodeModule* partner = s->connection().mod.get();
        // A socket can be marked as joined while its partner reference is empty; it has no count
        // to compare and is passed over.
        if (!partner) continue;
        const int count = partner->GetConnectionCount();
        // Both bounds are included: with min and max at 2, partners with one or three joins are
        // skipped and the search goes on.
        if (count >= min && count <= max) return s->GetConnectionStateWith(partner);
    }
    return nullptr;
}

void MVRigidbodyNodeBranch::Reflect(engine::Reflector& r) {
    MVRigidbodyNode::Reflect(r);
    // Lengths belong to sockets by index, so both lists must keep the same order. A socket beyond
    // the end of _branchLength gets 1.0.
    r("_sockets", _sockets)("_branchLength", _branchLength)("_maxConnectionCount", _maxConnectionCount);
}

MV_REGISTER_COMPONENT(MVRigidbodyNodeBranch);

}  // namespace morvella
