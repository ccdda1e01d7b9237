#pragma once
// Joins and cuts node-graph objects. Callers wish for a join (or an insertion) between two
// modules, or for a module's removal from its chain; the solver turns each wish into join and
// cut requests, keeps them for the frame and carries them out in its late phase, in the order
// made. A join hinges a relay body halfway between the two nodes; a cut destroys the relay.
// The requests, the relay map and the listeners last the whole run, across scene changes.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "chain/nodegraph/MVRigidbodyNode.h"
#include "chain/nodegraph/MVRigidbodyNodeRequest.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Template;
}

namespace morvella {

class MVRigidbodyNodeRelay;

class MVConnectionSolver : public engine::Component {
public:
    using RequestList = std::vector<std::shared_ptr<MVRigidbodyNodeRequest>>;
    using SolvedListener = std::function<void(const MVRigidbodyNodeRequest&)>;
    /// Called with a node of the removed module and that module once its last cut is solved.
    using DisconnectionCallback = MVRigidbodyNodeRequest::Action;

    /// Join, or insert a free object between two joined ones, near `midPosition`.
    static void RequestConnection(MVRigidbodyNodeModule* modA, MVRigidbodyNodeModule* modB,
                                  engine::Vector2 midPosition);
    static void Connect(MVRigidbodyNode* nodeA, MVRigidbodyNodeModule* modA, MVRigidbodyNode* nodeB,
                        MVRigidbodyNodeModule* modB);
    static void Insert(MVRigidbodyNode* insertionNode, MVRigidbodyNodeModule* insertionMod,
                       MVRigidbodyNode* nodeA, MVRigidbodyNodeModule* modA, MVRigidbodyNode* nodeB,
                       MVRigidbodyNodeModule* modB);
    /// Removes modB from its chain; modA is one of its partners.
    static void RequestDisconnection(MVRigidbodyNodeModule* modA, MVRigidbodyNodeModule* modB,
                                     DisconnectionCallback disconnection);

    static bool CheckIfCanConnectWithConstraint(const MVRigidbodyNode* a, const MVRigidbodyNode* b);
    static bool CheckConstraint(ConnectionConstraint constraint, NodeType a, NodeType b);

    static bool ContainsRequest(const MVRigidbodyNodeModule* mod);
    static bool ContainsRequest(const RequestList& list, const MVRigidbodyNodeModule* mod);
    static bool ContainsRequestInList(const RequestList& list, const MVRigidbodyNodeModule* mod);
    static bool ContainsRequestInList(const RequestList& list, const MVRigidbodyNode* a,
                                      const MVRigidbodyNode* b);
    static bool ContainsRequestInList(const RequestList& list, const MVRigidbodyNodeModule* modA,
                                      const MVRigidbodyNodeModule* modB);
    /// The pending, then the solved requests.
    static bool ContainsRequestAll(const MVRigidbodyNode* a, const MVRigidbodyNode* b);
    static bool ContainsRequestAll(const MVRigidbodyNodeModule* modA, const MVRigidbodyNodeModule* modB);

    static MVRigidbodyNodeRelay* GetNodeRelay(const MVRigidbodyNode* node);
    /// The first live entry of a node wins.
    static void AddNodeRelayMap(const MVRigidbodyNode* node, MVRigidbodyNodeRelay* relay);
    static void RemoveNodeRelayMap(const MVRigidbodyNode* node);
    /// Empties the pending and the solved requests; the relay map stays.
    static void ClearAllRequests();

    static const RequestList& requests();
    /// The latest solved requests, oldest first (at most NodeGraphState::kSolvedRequestsKept).
    static const std::deque<std::shared_ptr<MVRigidbodyNodeRequest>>& solvedRequests();

    /// Each answers an id for the matching Remove.
    static int AddConnectionRequestSolvedListener(SolvedListener listener);
    static void RemoveConnectionRequestSolvedListener(int id);
    static int AddDisconnectionRequestSolvedListener(SolvedListener listener);
    static void RemoveDisconnectionRequestSolvedListener(int id);

    /// Solves every pending request (those appended meanwhile too) and empties the list.
    void SolveAllRequests();
    bool SolveRequest(const MVRigidbodyNodeRequest& req);
    bool SolveConnectionRequest(const MVRigidbodyNodeRequest& req);
    bool SolveDisconnectionRequest(const MVRigidbodyNodeRequest& req);

    const std::shared_ptr<engine::Template>& connectionNodeRelayPrefab() const {
        return _connectionNodeRelayPrefab;
    }
    void set_connectionNodeRelayPrefab(std::shared_ptr<engine::Template> prefab) {
        _connectionNodeRelayPrefab = std::move(prefab);
    }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { ClearAllRequests(); }
    void LateUpdate() override { SolveAllRequests(); }

private:
    std::shared_ptr<engine::Template> _connectionNodeRelayPrefab;
};

}  // namespace morvella
