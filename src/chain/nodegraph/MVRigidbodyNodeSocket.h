#pragma once
// An attachment point on one body of a node-graph object, owned by its branch and joinable
// to one other node. Joined, it records the partner socket, switches its own collider off and
// reads as connected.

#include "chain/nodegraph/MVRigidbodyNode.h"

namespace morvella {

class MVRigidbodyNodeBranch;

class MVRigidbodyNodeSocket : public MVRigidbodyNode {
public:
    MVRigidbodyNodeBranch* parentNode() const { return _parentNode.get(); }
    void set_parentNode(MVRigidbodyNodeBranch* branch) { _parentNode.Reset(branch); }
    const MVConnectionState& connection() const { return _connection; }

    engine::Vector3 GetConnectionPosition() override;
    engine::Vector2 GetConnectedAnchor() override { return _connectedAnchor; }
    engine::Rigidbody* GetConnectionBody() override { return _connectionBody.get(); }
    float GetRestLengthBetweenMainbodyAndConnectionPosition() override {
        return _restLengthBetweenMainBodyAndConnectionPosition;
    }
    MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) override;
    /// A free socket answers its empty record.
    MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) override;
    void ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod, float restLength) override;
    void DisconnectNode(MVRigidbodyNode* node) override;
    bool GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) override;
    bool GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) override {
        return GetNextNode(nullptr, node, restLength);
    }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVRigidbodyNodeBranch> _parentNode;
    engine::Ref<engine::Rigidbody> _connectionBody;
    engine::Vector2 _connectedAnchor;
    MVConnectionState _connection;
    float _restLengthBetweenMainBodyAndConnectionPosition = 0;
};

}  // namespace morvella
