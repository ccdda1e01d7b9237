#pragma once
// A node of the node graph: an attachment point of an object where a joint to another object
// is fixed, and one step of the walk along which joined objects are lined up. Joined nodes
// record each other in connection-state records, which the connection solver fills and
// empties.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace morvella {

class MVRigidbodyNode;
class MVRigidbodyNodeModule;

enum class NodeType { A = 0, B = 1 };
enum class ConnectionConstraint { Same = 0, Other = 1, Free = 2 };
/// ConnectingOnly selects joined nodes, NotConnecingOnly free ones.
enum class SelectingOption { ConnectingOnly = 0, NotConnecingOnly = 1 };

/// One end of a join: the node joined there, its module and the rest length recorded with it.
struct MVConnectionState {
    engine::Ref<MVRigidbodyNode> node;
    engine::Ref<MVRigidbodyNodeModule> mod;
    float restLength = 0;

    void Fill(MVRigidbodyNode* n, MVRigidbodyNodeModule* m, float rest);
    void Empty() { Fill(nullptr, nullptr, 0); }
};

class MVRigidbodyNode : public engine::Component {
public:
    engine::Rigidbody* GetMainBody() const { return _mainBody.get(); }
    engine::Collider* GetMainCollider() const { return _mainCollider.get(); }
    MVRigidbodyNodeModule* module() const { return _module.get(); }
    void set_module(MVRigidbodyNodeModule* module) { _module.Reset(module); }
    bool isConnected() const { return _isConnected; }
    void set_isConnected(bool connected) { _isConnected = connected; }
    bool useConstraint() const { return _useConstraint; }
    NodeType nodeType() const { return _nodeType; }
    ConnectionConstraint connectionConstraint() const { return _connectionConstraint; }

    /// World point where a joint to this node is fixed.
    virtual engine::Vector3 GetConnectionPosition() = 0;
    /// The joint's anchor in the connection body's local space.
    virtual engine::Vector2 GetConnectedAnchor() = 0;
    virtual engine::Rigidbody* GetConnectionBody() = 0;
    virtual float GetRestLengthBetweenMainbodyAndConnectionPosition() = 0;
    /// The record of this node's join with `mod`, or null; records belong to the node.
    virtual MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) = 0;
    virtual MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) = 0;
    virtual void ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod, float restLength) = 0;
    virtual void DisconnectNode(MVRigidbodyNode* node) = 0;
    /// One step of a walk arriving from `prev`.
    virtual bool GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) = 0;
    /// The first step of a walk that starts here.
    virtual bool GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) = 0;

    void Reflect(engine::Reflector& r) override;

protected:
    /// Switches the node's own collider, when it has one.
    void SetMainColliderEnabled(bool enabled);

private:
    engine::Ref<engine::Rigidbody> _mainBody;
    engine::Ref<engine::Collider> _mainCollider;
    engine::Ref<MVRigidbodyNodeModule> _module;
    bool _isConnected = false;
    bool _useConstraint = false;
    NodeType _nodeType = NodeType::A;
    ConnectionConstraint _connectionConstraint = ConnectionConstraint::Free;
};

}  // namespace morvella
