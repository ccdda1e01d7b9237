#pragma once
// The small body the connection solver places halfway between two joined nodes, hinged to
// both about its own centre; destroying it undoes the join.

#include "chain/nodegraph/MVRigidbodyNodeSingleLink.h"

namespace engine {
class Joint;
}

namespace morvella {

struct MVRigidbodyNodeRequest;

class MVRigidbodyNodeRelay : public MVRigidbodyNodeSingleLink {
public:
    MVRigidbodyNode* nodeA() const { return _nodeA.get(); }
    MVRigidbodyNode* nodeB() const { return _nodeB.get(); }
    engine::Joint* jointA() const { return _jointA.get(); }
    engine::Joint* jointB() const { return _jointB.get(); }

    engine::Vector3 GetConnectionPosition() override;
    engine::Vector2 GetConnectedAnchor() override;
    engine::Rigidbody* GetConnectionBody() override { return GetMainBody(); }
    float GetRestLengthBetweenMainbodyAndConnectionPosition() override { return 0; }

    /// Hinges the request's two nodes and writes the join records; false when a node or a
    /// connection body is missing.
    bool TryConnectNode(const MVRigidbodyNodeRequest& req);
    /// Empties the joined nodes' records of each other and destroys the relay's object.
    void DestroyAndDisconnect();

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVRigidbodyNode> _nodeA;
    engine::Ref<engine::Joint> _jointA;
    engine::Ref<MVRigidbodyNode> _nodeB;
    engine::Ref<engine::Joint> _jointB;
};

}  // namespace morvella
