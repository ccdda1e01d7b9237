#pragma once
// What the node-graph triggers share: choosing the partner a removed object is cut from, and
// the grey spell of a removed object, undone by its owner when that ends early.

#include <vector>

#include "chain/nodegraph/MVConnectionSolver.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVGameObjectBase;
class MVGameObjectImageModule;

/// Asks the solver to remove `b` from its chain, cut from a partner with two joins if it has
/// one, else from one with a single join; answers whether a partner was found.
bool RequestNodeRemoval(MVRigidbodyNodeModule* b, MVConnectionSolver::DisconnectionCallback onDisconnected);

/// The objects a trigger has greyed and not yet given back.
class MVGreyedObjects {
public:
    /// Connection colliders off and, with an image module, grey.
    void Begin(MVRigidbodyNodeModule* mod, MVGameObjectImageModule* image);
    /// White again and the connection colliders on.
    void End(MVRigidbodyNodeModule* mod);
    void EndAll();

private:
    struct Entry {
        engine::Ref<MVRigidbodyNodeModule> mod;
        engine::Ref<MVGameObjectImageModule> image;
    };
    std::vector<Entry> _entries;
};

}  // namespace morvella
