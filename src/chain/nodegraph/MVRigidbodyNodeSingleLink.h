#pragma once
// A node with two ends, each holding one joined node: the relay body the solver places
// between two joined sockets is one, the test node another.

#include "chain/nodegraph/MVRigidbodyNode.h"
#include "engine/scene/Transform.h"

namespace morvella {

class MVRigidbodyNodeSingleLink : public MVRigidbodyNode {
public:
    const MVConnectionState& connectionA() const { return _connectionA; }
    const MVConnectionState& connectionB() const { return _connectionB; }
    /// Ends whose node is present: 0, 1 or 2.
    int GetConnectionCount() const;

    MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) override;
    void ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod, float restLength) override;
    void DisconnectNode(MVRigidbodyNode* node) override;
    /// True with an absent next node when the other end is empty.
    bool GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) override;
    bool GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) override;

private:
    MVConnectionState _connectionA;
    MVConnectionState _connectionB;
};

/// A single link placed by hand, fixed at its own position.
class MVConnectionNodeTest : public MVRigidbodyNodeSingleLink {
public:
    engine::Vector3 GetConnectionPosition() override { return transform().position(); }
    engine::Vector2 GetConnectedAnchor() override { return _connectedAnchor; }
    engine::Rigidbody* GetConnectionBody() override { return GetMainBody(); }
    float GetRestLengthBetweenMainbodyAndConnectionPosition() override;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Vector2 _connectedAnchor;
};

}  // namespace morvella
