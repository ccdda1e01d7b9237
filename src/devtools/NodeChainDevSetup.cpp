/*
 * Builds a chain from a list of ragdolls over several frames, then hands the lowest one's branch
 * to an alignment. Until the chain is done, each Update walks the list from its start, skips
 * neighbours already connected and requests at most one connection, so progress is read from the
 * graph and not from a counter. After that only the A key is handled.
 */
#include "devtools/NodeChainDevSetup.h"

#include "chain/nodegraph/MVConnectionSolver.h"
#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

}  // namespace

void NodeChainDevSetup::Awake() {
    // Must be read before the overwrite, because OnDestroy restores what is kept here.
    _gravityBefore = engine::Physics::gravity();
    engine::Physics::set_gravity(_gravity);
}

void NodeChainDevSetup::OnDestroy() {
    engine::Physics::set_gravity(_gravityBefore);
}

void NodeChainDevSetup::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
        if (MVRigidbodyNodeAlignment* alignment = _alignment.get()) {
            alignment->set_autoAdjust(!alignment->autoAdjust());
            log.Info("NodeAlignDev: auto adjust {}", alignment->autoAdjust() ? "on" : "off (hold Space)");
        }
    if (_chained) return;
    // The first neighbours not yet joined.
    for (size_t i = 0; i + 1 < _ragdolls.size(); ++i) {
        MVGameObjectBase* a = _ragdolls[i].get();
        MVGameObjectBase* b = _ragdolls[i + 1].get();
        // A missing ragdoll or module ends the walk for this frame, so later pairs wait until it
        // is there.
        if (!a || !b) return;
        MVRigidbodyNodeModule* ma = a->GetRigidbodyNodeModule();
        MVRigidbodyNodeModule* mb = b->GetRigidbodyNodeModule();
        if (!ma || !mb) return;
        if (ma->GetConnectionStateWith(mb)) continue;
        // While either module has a pending request, wait; asking again each frame would repeat a
        // wish not yet solved.
        if (MVConnectionSolver::ContainsRequest(ma) || MVConnectionSolver::ContainsRequest(mb)) return;
        // The connection is requested halfway between the two: (0, 0) and (2, 4) give (1, 2).
        const engine::Vector3 mid = (a->transform().position() + b->transform().position()) * 0.5f;
        MVConnectionSolver::RequestConnection(ma, mb, {mid.x, mid.y});
        return;
    }
    // Reached once no neighbours are left to join. A list of zero or one ragdolls gets here on the
    // first frame, as `i + 1 < size` fails at once.
    _chained = true;
    // The comparison is strict, so of two equally low ragdolls the earlier in the list is kept.
    MVGameObjectBase* lowest = nullptr;
    for (const auto& ref : _ragdolls)
        if (MVGameObjectBase* r = ref.get())
            if (!lowest || r->transform().position().y < lowest->transform().position().y) lowest = r;
    MVRigidbodyNodeAlignment* alignment = _alignment.get();
    if (!alignment || !lowest) return;
    // The branch comes from the ragdoll module type; with another type the cast gives null and the
    // starting node is not set.
    if (auto* mod = dynamic_cast<MVRigidbodyNodeRagdollModule*>(lowest->GetRigidbodyNodeModule()))
        alignment->SetStartingNode(mod->branch());
    log.Info("NodeAlignDev: {} ragdolls chained, aligned from {}", _ragdolls.size(),
             lowest->sceneObject()->name());
}

void NodeChainDevSetup::Reflect(engine::Reflector& r) {
    r("_ragdolls", _ragdolls)("_alignment", _alignment)("_gravity", _gravity);
}

MV_REGISTER_COMPONENT(NodeChainDevSetup);

}  // namespace morvella
