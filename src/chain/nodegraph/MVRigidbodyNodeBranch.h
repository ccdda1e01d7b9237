#pragma once
// The centre node of a node-graph object: it owns the object's sockets, chooses which of them
// takes a new join and carries walks from one joined socket to the next. It is never joined
// itself.

#include <vector>

#include "chain/nodegraph/MVRigidbodyNode.h"

namespace morvella {

class MVRigidbodyNodeSocket;

class MVRigidbodyNodeBranch : public MVRigidbodyNode {
public:
    const std::vector<engine::Ref<MVRigidbodyNodeSocket>>& sockets() const { return _sockets; }
    int maxConnectionCount() const { return _maxConnectionCount; }
    void set_maxConnectionCount(int count) { _maxConnectionCount = count; }

    engine::Vector3 GetConnectionPosition() override;
    engine::Vector2 GetConnectedAnchor() override;
    engine::Rigidbody* GetConnectionBody() override { return GetMainBody(); }
    float GetRestLengthBetweenMainbodyAndConnectionPosition() override;
    MVConnectionState* GetConnectionStateWith(MVRigidbodyNodeModule* mod) override;
    MVConnectionState* GetConnectionStateWithout(MVRigidbodyNodeModule* mod) override;
    void ConnectNode(MVRigidbodyNode* node, MVRigidbodyNodeModule* mod, float restLength) override;
    void DisconnectNode(MVRigidbodyNode* node) override;
    bool GetNextNode(MVRigidbodyNode* prev, MVRigidbodyNode*& next, float& restLength) override;
    bool GetNextNodeForFirst(MVRigidbodyNode*& node, float& restLength) override;

    int GetConnectionCount() const;
    /// The branch length of `socket`; 1.0 for a socket that is not the branch's.
    float GetRestLength(const MVRigidbodyNodeSocket* socket) const;
    /// The admitted socket whose connection position has the smallest absolute dot product
    /// with `position` (both from the world origin); the first of equal scores wins.
    MVRigidbodyNodeSocket* GetNearestNode(engine::Vector3 position, SelectingOption option) const;
    /// The first socket other than `ignore` that the option admits and the constraint allows with `node`.
    MVRigidbodyNodeSocket* GetNode(const MVRigidbodyNode* node, SelectingOption option,
                                   const MVRigidbodyNode* ignore) const;
    /// The record of the first joined socket whose partner module's count lies in min..max.
    MVConnectionState* GetConnectionStatusWithConnectionCount(int min, int max) const;
    /// True once count ≥ max.
    bool IsReachedMaxConnectionCount() const { return GetConnectionCount() >= _maxConnectionCount; }

    void Reflect(engine::Reflector& r) override;

private:
    float BranchLengthAt(size_t index) const {
        return index < _branchLength.size() ? _branchLength[index] : 1.0f;
    }

    std::vector<engine::Ref<MVRigidbodyNodeSocket>> _sockets;
    std::vector<float> _branchLength;
    int _maxConnectionCount = 2;
};

/// Whether `option` admits a node that is (or is not) joined; values beyond the two admit all.
inline bool Admits(SelectingOption option, bool joined) {
    switch (option) {
        case SelectingOption::ConnectingOnly:
            return joined;
        case SelectingOption::NotConnecingOnly:
            return !joined;
    }
    return true;
}

}  // namespace morvella
