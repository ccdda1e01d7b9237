/*
 * Describes two sides, each a node with its module and purpose, plus whether to join or cut them.
 * The sides are held through Ref, and TryConnectNode checks that the nodes are present but accepts
 * missing modules. The Contains overloads ask whether a request concerns given nodes or modules,
 * and the pair forms disregard which side is which.
 */
#pragma once
// One join or cut the connection solver carries out in the frame's late phase, with why each
// side takes part (for listeners) and the callbacks run once a cut is solved.

#include <functional>

#include "engine/scene/Object.h"

namespace morvella {

class MVRigidbodyNode;
class MVRigidbodyNodeModule;

enum class MVRigidbodyNodeRequestType { Connection = 0, Disconnection = 1 };

// Set separately for each side, so the two sides of one request can differ. Nothing here ties a
// purpose to the request's type.
enum class MVRigidbodyNodeRequestPurpose {
    Connection = 0,
    Disconnection = 1,
    Insertion = 2,
    ConnectionToInsert = 3,
    ConnectionToReconnect = 4,
    DisconnectionToReconnect = 5,
    DisconnectionToInsert = 6,
};

struct MVRigidbodyNodeRequest {
    using Action = std::function<void(MVRigidbodyNode*, MVRigidbodyNodeModule*)>;

    MVRigidbodyNodeRequest() = default;
    MVRigidbodyNodeRequest(MVRigidbodyNode* a_, MVRigidbodyNodeModule* modA_,
                           MVRigidbodyNodeRequestPurpose purposeA_, MVRigidbodyNode* b_,
                           MVRigidbodyNodeModule* modB_, MVRigidbodyNodeRequestPurpose purposeB_,
                           MVRigidbodyNodeRequestType type_);

    bool Contains(const MVRigidbodyNodeModule* mod) const { return modA == mod || modB == mod; }
    // A request between nodes 1 and 2 matches (1, 2) and (2, 1), but not (1, 3).
    bool Contains(const MVRigidbodyNode* x, const MVRigidbodyNode* y) const {
        return (a == x && b == y) || (a == y && b == x);
    }
    bool Contains(const MVRigidbodyNodeModule* x, const MVRigidbodyNodeModule* y) const {
        return (modA == x && modB == y) || (modA == y && modB == x);
    }
    bool Contains(const MVRigidbodyNode* nodeA, const MVRigidbodyNodeModule* moduleA,
                  const MVRigidbodyNode* nodeB, const MVRigidbodyNodeModule* moduleB) const {
        // Either pair is enough. A request for nodes 1 and 2 of modules M and N also matches a
        // query for nodes 3 and 4 of the same modules.
        return Contains(nodeA, nodeB) || Contains(moduleA, moduleB);
    }

    MVRigidbodyNodeRequestType type = MVRigidbodyNodeRequestType::Connection;
    engine::Ref<MVRigidbodyNode> a;
    engine::Ref<MVRigidbodyNodeModule> modA;
    MVRigidbodyNodeRequestPurpose purposeA = MVRigidbodyNodeRequestPurpose::Connection;
    engine::Ref<MVRigidbodyNode> b;
    engine::Ref<MVRigidbodyNodeModule> modB;
    MVRigidbodyNodeRequestPurpose purposeB = MVRigidbodyNodeRequestPurpose::Connection;
    // Both may be empty, and calling an empty std::function throws, so test them before the call.
    Action actionA;
    Action actionB;
};

}  // namespace morvella
