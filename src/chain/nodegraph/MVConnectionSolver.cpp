/*
 * Turns wishes about modules into queued requests about single nodes, then works through the queue
 * in order. The static functions only append to or read the shared NodeGraphState, while the
 * solving methods need an instance, because a join copies the relay template it holds. A node
 * counts as taken while it is connected or has an entry in the relay map, so cuts must be queued
 * ahead of the joins that reuse their nodes. A request that is refused or throws is dropped at the
 * end of the pass, not tried again.
 */
#include "chain/nodegraph/MVConnectionSolver.h"

#include <algorithm>
#include <utility>

#include "chain/nodegraph/MVConnectionConstraint.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/MVRigidbodyNodeRelay.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "chain/nodegraph/NodeGraphState.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

using Type = MVRigidbodyNodeRequestType;
using Purpose = MVRigidbodyNodeRequestPurpose;

NodeGraphState& State() {
    return NodeGraphState::Current();
}

// Returns the same shared request that now sits in the queue, so the caller can still attach a
// callback to it after the append.
std::shared_ptr<MVRigidbodyNodeRequest> Append(Type type, MVRigidbodyNode* a, MVRigidbodyNodeModule* modA,
                                               Purpose purposeA, MVRigidbodyNode* b,
                                               MVRigidbodyNodeModule* modB, Purpose purposeB) {
    auto req = std::make_shared<MVRigidbodyNodeRequest>(a, modA, purposeA, b, modB, purposeB, type);
    State().requests.push_back(req);
    return req;
}

/// What a join changes before it can fail: undone when a node or module raises the
/// not-implemented failure half way.
struct JoinSnapshot {
    struct Side {
        engine::Ref<MVRigidbodyNode> node;
        engine::Ref<MVRigidbodyNodeModule> mod;
        bool colliderEnabled = false;
        int order = 0;
    };
    Side a, b;

    // Reads the collider flag and the order before the join touches them. A node without a main
    // collider leaves the flag at false, which Restore never applies, since it looks for the
    // collider again.
    static Side Take(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod) {
        Side s{node, mod};
        if (engine::Collider* c = node->GetMainCollider()) s.colliderEnabled = c->enabled();
        if (mod) s.order = mod->GetCurrentOrderInConnection();
        return s;
    }
    void Restore() const {
        MVRigidbodyNode* nodeA = a.node.get();
        MVRigidbodyNode* nodeB = b.node.get();
        for (const Side* side : {&a, &b}) {
            MVRigidbodyNode* node = side->node.get();
            if (!node) continue;
            MVRigidbodyNode* other = node == nodeA ? nodeB : nodeA;
            // The records name the partner; a free node's cut of it changes nothing.
            try {
                node->DisconnectNode(other);
            } catch (const NodeGraphNotImplemented&) {
            }
            // Written after the cut, so the recorded flag and order have the last word even if
            // DisconnectNode changes them.
            if (engine::Collider* c = node->GetMainCollider()) c->set_enabled(side->colliderEnabled);
            if (MVRigidbodyNodeModule* mod = side->mod.get()) mod->SetCurrentOrderInConnection(side->order);
        }
    }
};

}  // namespace

// Wishes ---------------------------------------------------------------------------------------

void MVConnectionSolver::RequestConnection(MVRigidbodyNodeModule* modA, MVRigidbodyNodeModule* modB,
                                           engine::Vector2 midPosition) {
    if (!modA || !modB) return;
    // Equal orders end the wish, which also stops a module from being paired with itself.
    if (modA->GetCurrentOrderInConnection() == modB->GetCurrentOrderInConnection()) return;
    // The join counts read below show only finished joins, so a module with a request still
    // pending must wait until the queue is solved.
    if (ContainsRequest(modA) || ContainsRequest(modB)) return;
    if (!modA->CheckIfCanConnect(modB) || !modB->CheckIfCanConnect(modA)) return;
    const int a = modA->GetConnectionCount();
    const int b = modB->GetConnectionCount();
    const engine::Vector3 mid{midPosition.x, midPosition.y, 0};
    // Counts of 0 and 0 or 1 and 0 extend a chain by a join, and 2 and 0 lead to the insertion
    // below. Other pairs, such as 1 and 1, queue nothing.
    if ((a == 0 && b == 0) || (a == 1 && b == 0) || (a == 0 && b == 1)) {
        // The first module offers its free node nearest the given point, and the second answers
        // with its best match for that node. If either search finds nothing, Connect receives null
        // and returns.
        MVRigidbodyNode* node = modA->FindNearestNode(mid, SelectingOption::NotConnecingOnly);
        MVRigidbodyNode* other =
            node ? modB->FindBestNode(node, SelectingOption::NotConnecingOnly, nullptr) : nullptr;
        Connect(node, modA, other, modB);
        return;
    }
    if ((a == 2 && b == 0) || (a == 0 && b == 2)) {
        // From here modA is the joined module and modB the free one. With counts 0 and 2 the
        // modules trade places; a and b keep their old values and are not read again.
        if (b == 2) std::swap(modA, modB);
        MVRigidbodyNode* node = modA->FindNearestNode(mid, SelectingOption::ConnectingOnly);
        if (!node) return;
        MVRigidbodyNode* insertion = modB->FindBestNode(node, SelectingOption::NotConnecingOnly, nullptr);
        // The free module has no joins, so leaving it out of the search still yields the node's
        // present partner, which becomes the far side of the insertion.
        const MVConnectionState* e = node->GetConnectionStateWithout(modB);
        if (!e) return;
        Insert(insertion, modB, node, modA, e->node.get(), e->mod.get());
    }
}

// Queues one join unless this pair of nodes is already pending or their type constraints forbid
// it. The nodes may still be taken at this point; that is tested when the request is solved.
void MVConnectionSolver::Connect(MVRigidbodyNode* nodeA, MVRigidbodyNodeModule* modA, MVRigidbodyNode* nodeB,
                                 MVRigidbodyNodeModule* modB) {
    if (!nodeA || !nodeB) return;
    if (ContainsRequestInList(State().requests, nodeA, nodeB)) return;
    if (!CheckIfCanConnectWithConstraint(nodeA, nodeB)) return;
    Append(Type::Connection, nodeA, modA, Purpose::Connection, nodeB, modB, Purpose::Connection);
}

void MVConnectionSolver::Insert(MVRigidbodyNode* insertionNode, MVRigidbodyNodeModule* insertionMod,
                                MVRigidbodyNode* nodeA, MVRigidbodyNodeModule* modA, MVRigidbodyNode* nodeB,
                                MVRigidbodyNodeModule* modB) {
    // Every node is checked, the far side's included, before anything is appended.
    if (!insertionNode || !insertionMod || !nodeA || !modA || !nodeB || !modB) return;
    const RequestList& pending = State().requests;
    if (ContainsRequestInList(pending, nodeA, nodeB)) return;
    // A cut needs a relay to destroy. Without this test the cut would be refused later while the
    // two joins were queued all the same.
    if (!GetNodeRelay(nodeA)) return;
    // The inserted module needs a second node for the far side; with only one to offer, nothing is
    // queued.
    MVRigidbodyNode* second =
        insertionMod->FindBestNode(nodeB, SelectingOption::NotConnecingOnly, insertionNode);
    if (!second) return;
    if (ContainsRequestInList(pending, second, nodeB)) return;
    // To put X between A and B, three requests go in: cut A from B, join X to A, join X's second
    // node to B. The cut comes first because a join refuses nodes that are still connected.
    Append(Type::Disconnection, nodeA, modA, Purpose::DisconnectionToInsert, nodeB, modB,
           Purpose::DisconnectionToInsert);
    Append(Type::Connection, insertionNode, insertionMod, Purpose::ConnectionToInsert, nodeA, modA,
           Purpose::ConnectionToReconnect);
    Append(Type::Connection, second, insertionMod, Purpose::ConnectionToInsert, nodeB, modB,
           Purpose::ConnectionToReconnect);
}

// Takes B out of its chain. For A-B-C it queues the cut A-B, the cut B-C and the join A-C; when B
// has no other partner, the single cut A-B is enough.
void MVConnectionSolver::RequestDisconnection(MVRigidbodyNodeModule* modA, MVRigidbodyNodeModule* modB,
                                              DisconnectionCallback disconnection) {
    if (!modA || !modB) return;
    if (ContainsRequest(modA) || ContainsRequest(modB)) return;
    // A state kept by one module names the partner's node, so A's own node has to be read from B's
    // state and the other way round.
    const MVConnectionState* stateAB = modA->GetConnectionStateWith(modB);
    const MVConnectionState* stateBA = modB->GetConnectionStateWith(modA);
    if (!stateAB || !stateBA) return;
    MVRigidbodyNode* nodeOfA = stateBA->node.get();  // A's node joined to B
    MVRigidbodyNode* nodeOfB = stateAB->node.get();  // B's node joined to A
    const MVConnectionState* stateBC = modB->GetConnectionStateWithout(modA);
    MVRigidbodyNodeModule* modC = stateBC ? stateBC->mod.get() : nullptr;
    if (stateBC && modC) {
        // C gets requests as well, so it must be as free of pending ones as A and B.
        if (ContainsRequest(modC)) return;
        const MVConnectionState* stateCB = modC->GetConnectionStateWith(modB);
        if (!stateCB) return;
        MVRigidbodyNode* nodeOfBToC = stateCB->node.get();
        MVRigidbodyNode* nodeOfC = stateBC->node.get();
        Append(Type::Disconnection, nodeOfA, modA, Purpose::DisconnectionToReconnect, nodeOfB, modB,
               Purpose::Disconnection);
        // The callback hangs on the second cut, where B is side a, hence actionA. It runs once B
        // is parted from both neighbours, but before A and C are joined.
        Append(Type::Disconnection, nodeOfBToC, modB, Purpose::Disconnection, nodeOfC, modC,
               Purpose::DisconnectionToReconnect)
            ->actionA = std::move(disconnection);
        // Queued last, because both nodes are still taken until the two cuts above are solved.
        Append(Type::Connection, nodeOfA, modA, Purpose::ConnectionToReconnect, nodeOfC, modC,
               Purpose::ConnectionToReconnect);
        return;
    }
    // Here B is side b, so the callback goes into actionB.
    Append(Type::Disconnection, nodeOfA, modA, Purpose::Disconnection, nodeOfB, modB, Purpose::Disconnection)
        ->actionB = std::move(disconnection);
}

// Queries --------------------------------------------------------------------------------------

bool MVConnectionSolver::CheckIfCanConnectWithConstraint(const MVRigidbodyNode* a, const MVRigidbodyNode* b) {
    // A null node answers false, so a failed search cannot pass as a permitted join.
    return a && b && morvella::CheckIfCanConnectWithConstraint(*a, *b);
}

bool MVConnectionSolver::CheckConstraint(ConnectionConstraint constraint, NodeType a, NodeType b) {
    return morvella::CheckConstraint(constraint, a, b);
}

bool MVConnectionSolver::ContainsRequest(const MVRigidbodyNodeModule* mod) {
    return ContainsRequest(State().requests, mod);
}

bool MVConnectionSolver::ContainsRequest(const RequestList& list, const MVRigidbodyNodeModule* mod) {
    return ContainsRequestInList(list, mod);
}

bool MVConnectionSolver::ContainsRequestInList(const RequestList& list, const MVRigidbodyNodeModule* mod) {
    return std::any_of(list.begin(), list.end(), [mod](const auto& r) { return r->Contains(mod); });
}

bool MVConnectionSolver::ContainsRequestInList(const RequestList& list, const MVRigidbodyNode* a,
                                               const MVRigidbodyNode* b) {
    return std::any_of(list.begin(), list.end(), [a, b](const auto& r) { return r->Contains(a, b); });
}

bool MVConnectionSolver::ContainsRequestInList(const RequestList& list, const MVRigidbodyNodeModule* modA,
                                               const MVRigidbodyNodeModule* modB) {
    return std::any_of(list.begin(), list.end(),
                       [modA, modB](const auto& r) { return r->Contains(modA, modB); });
}

// The solved list keeps only the latest entries, so false does not prove that the two nodes were
// never joined.
bool MVConnectionSolver::ContainsRequestAll(const MVRigidbodyNode* a, const MVRigidbodyNode* b) {
    const auto& solved = State().solvedRequests;
    return ContainsRequestInList(State().requests, a, b) ||
           std::any_of(solved.begin(), solved.end(), [a, b](const auto& r) { return r->Contains(a, b); });
}

bool MVConnectionSolver::ContainsRequestAll(const MVRigidbodyNodeModule* modA,
                                            const MVRigidbodyNodeModule* modB) {
    const auto& solved = State().solvedRequests;
    return ContainsRequestInList(State().requests, modA, modB) ||
           std::any_of(solved.begin(), solved.end(),
                       [modA, modB](const auto& r) { return r->Contains(modA, modB); });
}

// Null means that the node is not in the map or that its entry no longer refers to a relay;
// callers treat both as not joined.
MVRigidbodyNodeRelay* MVConnectionSolver::GetNodeRelay(const MVRigidbodyNode* node) {
    if (!node) return nullptr;
    const auto& map = State().nodeRelayMap;
    auto it = map.find(node->GetInstanceID());
    return it == map.end() ? nullptr : it->second.get();
}

void MVConnectionSolver::AddNodeRelayMap(const MVRigidbodyNode* node, MVRigidbodyNodeRelay* relay) {
    if (!node || !relay) return;
    // The lookup creates an empty entry for a new node. An entry that still holds a relay is kept,
    // so a second relay cannot replace it.
    auto& entry = State().nodeRelayMap[node->GetInstanceID()];
    if (!entry) entry.Reset(relay);
}

void MVConnectionSolver::RemoveNodeRelayMap(const MVRigidbodyNode* node) {
    if (node) State().nodeRelayMap.erase(node->GetInstanceID());
}

// Awake calls this, so wishes made before a solver wakes are dropped.
void MVConnectionSolver::ClearAllRequests() {
    State().requests.clear();
    State().solvedRequests.clear();
}

const MVConnectionSolver::RequestList& MVConnectionSolver::requests() {
    // This is the live list, not a copy: an append may move its elements and solving empties it,
    // so don't hold iterators across either.
    return State().requests;
}

const std::deque<std::shared_ptr<MVRigidbodyNodeRequest>>& MVConnectionSolver::solvedRequests() {
    return State().solvedRequests;
}

int MVConnectionSolver::AddConnectionRequestSolvedListener(SolvedListener listener) {
    return State().onConnectionRequestSolved.Add(std::move(listener));
}

void MVConnectionSolver::RemoveConnectionRequestSolvedListener(int id) {
    State().onConnectionRequestSolved.Remove(id);
}

int MVConnectionSolver::AddDisconnectionRequestSolvedListener(SolvedListener listener) {
    return State().onDisconnectionRequestSolved.Add(std::move(listener));
}

void MVConnectionSolver::RemoveDisconnectionRequestSolvedListener(int id) {
    State().onDisconnectionRequestSolved.Remove(id);
}

// Solving --------------------------------------------------------------------------------------

void MVConnectionSolver::SolveAllRequests() {
    NodeGraphState& state = State();
    if (state.requests.empty()) return;
    // The length is read again each step: requests appended while solving are solved too.
    for (size_t i = 0; i < state.requests.size(); ++i) {
        // The shared pointer is copied because a callback may append to the vector and move its
        // elements, or clear it; the request stays alive either way.
        const std::shared_ptr<MVRigidbodyNodeRequest> req = state.requests[i];
        bool solved = false;
        // Caught for each request, so one failure is logged and the rest of the queue still runs.
        try {
            solved = SolveRequest(*req);
        } catch (const NodeGraphNotImplemented& e) {
            log.Error("MVConnectionSolver: a request is not solved: {}", e.what());
        }
        if (!solved) continue;
        state.solvedRequests.push_back(req);
        // Drops the oldest entries from the front until the list is back at its limit.
        while (state.solvedRequests.size() > NodeGraphState::kSolvedRequestsKept)
            state.solvedRequests.pop_front();
    }
    // Refused and failed requests go too; whoever still wants them has to ask again.
    state.requests.clear();
}

bool MVConnectionSolver::SolveRequest(const MVRigidbodyNodeRequest& req) {
    switch (req.type) {
        case Type::Connection:
            return SolveConnectionRequest(req);
        case Type::Disconnection:
            return SolveDisconnectionRequest(req);
    }
    return false;
}

bool MVConnectionSolver::SolveConnectionRequest(const MVRigidbodyNodeRequest& req) {
    MVRigidbodyNode* a = req.a.get();
    MVRigidbodyNode* b = req.b.get();
    // Checked before the midpoint, so a refused join leaves nothing behind.
    if (!a || !b || !a->GetConnectionBody() || !b->GetConnectionBody() || !_connectionNodeRelayPrefab)
        return false;
    // Tested now and not when queued, since earlier requests in the same pass may have freed or
    // taken these nodes.
    if (a->isConnected() || b->isConnected() || GetNodeRelay(a) || GetNodeRelay(b)) return false;
    // Nodes at x 1 and x 4 put the relay at x 2.5.
    const engine::Vector3 mid = (a->GetConnectionPosition() + b->GetConnectionPosition()) * 0.5f;

    engine::SceneObject* copy = engine::Instantiate(_connectionNodeRelayPrefab, mid, 0);
    MVRigidbodyNodeRelay* relay = copy ? copy->GetComponent<MVRigidbodyNodeRelay>() : nullptr;
    if (!relay) {
        // The copy is already in the scene, so one without the relay component is destroyed before
        // the join is refused.
        if (copy) MVGlobalUtility::Destroy(copy);
        log.Warning("MVConnectionSolver: the relay template has no MVRigidbodyNodeRelay");
        return false;
    }
    const JoinSnapshot snapshot{JoinSnapshot::Take(a, req.modA.get()), JoinSnapshot::Take(b, req.modB.get())};
    bool joined = false;
    try {
        joined = relay->TryConnectNode(req);
    } catch (const NodeGraphNotImplemented&) {
        // The half-made relay goes first, then both sides get their recorded values back. The
        // exception travels on to SolveAllRequests, which logs it and leaves the request unsolved.
        relay->DestroyAndDisconnect();
        snapshot.Restore();
        throw;
    }
    // A plain refusal removes the relay only; the snapshot is applied just for the exception.
    if (!joined) {
        relay->DestroyAndDisconnect();
        return false;
    }
    // Both nodes point to the same relay, which is how a later cut recognises them as a pair. The
    // entries exist before the listeners run, so a listener can look the relay up.
    AddNodeRelayMap(a, relay);
    AddNodeRelayMap(b, relay);
    State().onConnectionRequestSolved.Raise(req);
    return true;
}

bool MVConnectionSolver::SolveDisconnectionRequest(const MVRigidbodyNodeRequest& req) {
    MVRigidbodyNode* a = req.a.get();
    MVRigidbodyNode* b = req.b.get();
    MVRigidbodyNodeRelay* relay = GetNodeRelay(a);
    // Both nodes must share one relay. A null node has none, so past this test a and b are both
    // set.
    if (!relay || relay != GetNodeRelay(b)) return false;
    relay->DestroyAndDisconnect();
    a->DisconnectNode(b);
    b->DisconnectNode(a);
    // A leftover entry could make the next join of these nodes be refused, even later in the same
    // pass.
    RemoveNodeRelayMap(a);
    RemoveNodeRelayMap(b);
    MVRigidbodyNodeModule* modA = req.modA.get();
    MVRigidbodyNodeModule* modB = req.modB.get();
    if (modA) modA->Disconnect(modB);
    if (modB) modB->Disconnect(modA);
    // The callbacks run after the nodes, the map and the modules have let go, so they see the
    // finished cut; the general listeners follow.
    if (req.actionA) req.actionA(a, modA);
    if (req.actionB) req.actionB(b, modB);
    State().onDisconnectionRequestSolved.Raise(req);
    return true;
}

void MVConnectionSolver::Reflect(engine::Reflector& r) {
    // With no template set, every join is refused, while cuts still work.
    r("_connectionNodeRelayPrefab", _connectionNodeRelayPrefab);
}

MV_REGISTER_COMPONENT(MVConnectionSolver);

}  // namespace morvella
