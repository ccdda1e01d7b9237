#pragma once
// The node module of a node-graph object: which node takes a new join, how many joins the
// object has and with whom, and the order number that keeps two objects of the same order
// from joining. The ragdoll module works through one branch, the test module through one node.

#include <cstdint>
#include <vector>

#include "chain/nodegraph/MVRigidbodyNode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVRigidbodyNodeBranch;

class MVRigidbodyNodeModule : public engine::Component {
public:
    int orderInConnection() const { return _orderInConnection; }
    int currentOrderInConnection() const { return _currentOrderInConnection; }
    int GetCurrentOrderInConnection() const { return _currentOrderInConnection; }
    void SetCurrentOrderInConnection(int order) { _currentOrderInConnection = order; }
    void ResetCurrentOrderInConnection() { _currentOrderInConnection = _orderInConnection; }
    const std::vector<engine::Ref<MVRigidbodyNode>>& nodes() const { return _nodes; }
    bool Contains(const MVRigidbodyNode* node) const;
    void SetEnabledToConnectionColliders(bool enabled);

    virtual MVRigidbodyNode* GetMainNode() = 0;
    virtual MVRigidbodyNode* FindNearestNode(engine::Vector3 position, SelectingOption option) = 0;
    virtual MVRigidbodyNode* FindBestNode(MVRigidbodyNode* node, SelectingOption option,
                                          MVRigidbodyNode* ignore) = 0;
    virtual MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) = 0;
    virtual MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) = 0;
    virtual MVConnectionState* GetConnectionStateWithConnectionCount(int min, int max) = 0;
    virtual bool CheckIfCanConnect(MVRigidbodyNodeModule* other) = 0;
    virtual int GetConnectionCount() = 0;
    virtual bool IsReachedMaxConnectionCount() = 0;
    /// Order numbers after a join with `other`, and after a cut.
    virtual void Connect(MVRigidbodyNodeModule* other) = 0;
    virtual void Disconnect(MVRigidbodyNodeModule* other) = 0;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { ResetCurrentOrderInConnection(); }

private:
    int _orderInConnection = 0;
    int _currentOrderInConnection = 0;
    std::vector<engine::Ref<MVRigidbodyNode>> _nodes;
    // Nothing reads it.
    std::uint32_t _connectionColliderLayer = 0xFFFFFFFFu;
    std::vector<engine::Ref<engine::Collider>> _connectionColliders;
};

class MVRigidbodyNodeRagdollModule : public MVRigidbodyNodeModule {
public:
    MVRigidbodyNodeBranch* branch() const { return _node.get(); }

    MVRigidbodyNode* GetMainNode() override;
    MVRigidbodyNode* FindNearestNode(engine::Vector3 position, SelectingOption option) override;
    MVRigidbodyNode* FindBestNode(MVRigidbodyNode* node, SelectingOption option,
                                  MVRigidbodyNode* ignore) override;
    MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithConnectionCount(int min, int max) override;
    bool CheckIfCanConnect(MVRigidbodyNodeModule* other) override { return other != this; }
    int GetConnectionCount() override;
    /// True once count ≥ max.
    bool IsReachedMaxConnectionCount() override;
    /// The current order rises to the larger of the two.
    void Connect(MVRigidbodyNodeModule* other) override;
    /// Back to the own order once the branch has no join left.
    void Disconnect(MVRigidbodyNodeModule* other) override;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVRigidbodyNodeBranch> _node;
};

class MVRigidbodyNodeTestModule : public MVRigidbodyNodeModule {
public:
    MVRigidbodyNode* GetMainNode() override { return _node.get(); }
    /// The node when it passes the option; the position is not used.
    MVRigidbodyNode* FindNearestNode(engine::Vector3 position, SelectingOption option) override;
    MVRigidbodyNode* FindBestNode(MVRigidbodyNode* node, SelectingOption option,
                                  MVRigidbodyNode* ignore) override;
    MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithConnectionCount(int, int) override { return nullptr; }
    bool CheckIfCanConnect(MVRigidbodyNodeModule* other) override { return other != this; }
    int GetConnectionCount() override { return IsNodeJoined() ? 1 : 0; }
    bool IsReachedMaxConnectionCount() override { return IsNodeJoined(); }
    void Connect(MVRigidbodyNodeModule* other) override;
    void Disconnect(MVRigidbodyNodeModule* other) override;

    void Reflect(engine::Reflector& r) override;

private:
    bool IsNodeJoined() const;

    engine::Ref<MVRigidbodyNode> _node;
};

}  // namespace morvella
