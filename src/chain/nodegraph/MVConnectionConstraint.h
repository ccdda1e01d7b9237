#pragma once
// The type constraint between two nodes, shared by the branch's search and the solver.

#include "chain/nodegraph/MVRigidbodyNode.h"

namespace morvella {

inline bool CheckConstraint(ConnectionConstraint constraint, NodeType a, NodeType b) {
    const bool same = a == b;
    switch (constraint) {
        case ConnectionConstraint::Same:
            return same;
        case ConnectionConstraint::Other:
            return !same;
        case ConnectionConstraint::Free:
            return true;
    }
    return false;
}

/// Allowed when either node ignores constraints, or both nodes' constraints pass.
inline bool CheckIfCanConnectWithConstraint(const MVRigidbodyNode& a, const MVRigidbodyNode& b) {
    if (!a.useConstraint() || !b.useConstraint()) return true;
    return CheckConstraint(a.connectionConstraint(), a.nodeType(), b.nodeType()) &&
           CheckConstraint(b.connectionConstraint(), a.nodeType(), b.nodeType());
}

}  // namespace morvella
