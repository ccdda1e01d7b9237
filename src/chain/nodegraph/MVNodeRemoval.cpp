/*
 * Chooses the partner for a cut and hands the cut to the connection solver, and keeps a list of
 * greyed objects so that each one can be given back, singly or all together.
 */
#include "chain/nodegraph/MVNodeRemoval.h"

#include <algorithm>

#include "chain/nodegraph/MVGameObjectImageModule.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"

namespace morvella {
namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kWhite{1, 1, 1, 1};

}  // namespace

bool RequestNodeRemoval(MVRigidbodyNodeModule* b, MVConnectionSolver::DisconnectionCallback onDisconnected) {
    if (!b) return false;
    // Both bounds are inclusive, so (2, 2) asks for a partner with exactly two joins, and (1, 1)
    // is tried only when there is none.
    const MVConnectionState* state = b->GetConnectionStateWithConnectionCount(2, 2);
    if (!state) state = b->GetConnectionStateWithConnectionCount(1, 1);
    if (!state) return false;
    MVConnectionSolver::RequestDisconnection(state->mod.get(), b, std::move(onDisconnected));
    return true;
}

void MVGreyedObjects::Begin(MVRigidbodyNodeModule* mod, MVGameObjectImageModule* image) {
    if (!mod) return;
    mod->SetEnabledToConnectionColliders(false);
    if (image) image->SetColorAll(kGrey);
    _entries.push_back({mod, image});
}

void MVGreyedObjects::End(MVRigidbodyNodeModule* mod) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [mod](const Entry& e) { return e.mod == mod; });
    // A module without an entry is left alone, so an End that comes after EndAll has emptied the
    // list changes neither colours nor colliders.
    if (it == _entries.end()) return;
    if (MVGameObjectImageModule* image = it->image.get()) image->SetColorAll(kWhite);
    if (MVRigidbodyNodeModule* m = it->mod.get()) m->SetEnabledToConnectionColliders(true);
    _entries.erase(it);
}

void MVGreyedObjects::EndAll() {
    while (!_entries.empty()) {
        Entry& e = _entries.back();
        if (MVGameObjectImageModule* image = e.image.get()) image->SetColorAll(kWhite);
        if (MVRigidbodyNodeModule* m = e.mod.get()) m->SetEnabledToConnectionColliders(true);
        _entries.pop_back();
    }
}

}  // namespace morvella
