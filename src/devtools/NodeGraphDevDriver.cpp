/*
 * Maps keys and clicks to join, insert and remove requests on a node graph. Each action searches
 * the ragdoll modules present at that moment, picks by connection count (0 is free, 1 an end, 2 a
 * middle) and passes a request to MVConnectionSolver; nothing is linked here directly. Solved
 * requests come back through the listeners that Start adds and OnDestroy removes. The physics
 * gravity is swapped for the component's lifetime.
 */
#include "devtools/NodeGraphDevDriver.h"

#include <algorithm>
#include <string>

#include "chain/nodegraph/MVConnectionSolver.h"
#include "chain/nodegraph/MVKinematicObject.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

// Drops z, so the distances in this driver are measured in the x, y plane. The module must not be
// null.
engine::Vector2 PositionOf(const MVRigidbodyNodeModule* mod) {
    const engine::Vector3 p = mod->transform().position();
    return {p.x, p.y};
}

// A request's reference may be empty by the time it is logged, so it is tested before the name is
// read.
std::string NameOf(const engine::Ref<MVRigidbodyNodeModule>& mod) {
    return mod ? mod->sceneObject()->name() : std::string("(gone)");
}

}  // namespace

// The scene's own gravity, given back when it ends.
void NodeGraphDevDriver::Awake() {
    _gravityBefore = engine::Physics::gravity();
    engine::Physics::set_gravity(_gravity);
}

void NodeGraphDevDriver::Start() {
    // The returned ids are kept because OnDestroy needs them to remove exactly these listeners;
    // the solver is reached through static calls and is not owned by this component.
    _joinListener =
        MVConnectionSolver::AddConnectionRequestSolvedListener([](const MVRigidbodyNodeRequest& r) {
            log.Info("NodeGraphDev: joined {} and {} (purposes {} and {})", NameOf(r.modA), NameOf(r.modB),
                     static_cast<int>(r.purposeA), static_cast<int>(r.purposeB));
        });
    _cutListener =
        MVConnectionSolver::AddDisconnectionRequestSolvedListener([](const MVRigidbodyNodeRequest& r) {
            log.Info("NodeGraphDev: cut {} from {} (purposes {} and {})", NameOf(r.modA), NameOf(r.modB),
                     static_cast<int>(r.purposeA), static_cast<int>(r.purposeB));
        });
}

void NodeGraphDevDriver::OnDestroy() {
    engine::Physics::set_gravity(_gravityBefore);
    MVConnectionSolver::RemoveConnectionRequestSolvedListener(_joinListener);
    MVConnectionSolver::RemoveDisconnectionRequestSolvedListener(_cutListener);
}

void NodeGraphDevDriver::Update() {
    using engine::Input;
    using engine::KeyCode;
    // The checks are independent: several keys pressed in the same frame each act, in this order.
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::J)) JoinNearestFree(PointerInWorld());
    if (Input::GetKeyDown(KeyCode::I)) InsertNearestFree(PointerInWorld());
    if (Input::GetKeyDown(KeyCode::M)) RemoveMiddle();
    if (Input::GetKeyDown(KeyCode::E)) RemoveEnd();
    if (Input::GetKeyDown(KeyCode::K))
        if (MVKinematicObject* k = _kinematicObject.get()) k->set_autoMove(!k->autoMove());
}

std::vector<MVRigidbodyNodeModule*> NodeGraphDevDriver::Modules() const {
    // Collected afresh at each call, so ragdolls added or removed since the last action are
    // accounted for. The raw pointers are for immediate use and are not stored.
    std::vector<MVRigidbodyNodeModule*> mods;
    for (auto* m : engine::FindObjectsOfType<MVRigidbodyNodeRagdollModule>()) mods.push_back(m);
    return mods;
}

engine::Vector2 NodeGraphDevDriver::PointerInWorld() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 mouse = engine::Input::mousePosition();
    // The depth is the distance from the camera to the plane z = 0 when it looks along +z: a
    // camera at z = -10 gives 10.
    const engine::Vector3 p =
        camera->ScreenToWorldPoint({mouse.x, mouse.y, -camera->transform().position().z});
    return {p.x, p.y};
}

bool NodeGraphDevDriver::JoinNearestFree(engine::Vector2 near) {
    auto distance = [near](const MVRigidbodyNodeModule* m) {
        return engine::Vector2::Distance(PositionOf(m), near);
    };
    MVRigidbodyNodeModule* free = nullptr;
    // Only modules with no connection qualify. On equal distance the first one found stays, as the
    // comparison is strict.
    for (auto* m : Modules())
        if (m->GetConnectionCount() == 0 && (!free || distance(m) < distance(free))) free = m;
    if (!free) return false;
    // Its partner: the nearest other ragdoll that is free or the end of a chain.
    MVRigidbodyNodeModule* partner = nullptr;
    // The partner is measured from the chosen free ragdoll, not from the pointer.
    const auto apart = [free](const MVRigidbodyNodeModule* m) {
        return engine::Vector2::Distance(PositionOf(m), PositionOf(free));
    };
    // At most one connection is allowed, so the link either extends a chain at its end or starts
    // one from two free ragdolls.
    for (auto* m : Modules())
        if (m != free && m->GetConnectionCount() <= 1 && (!partner || apart(m) < apart(partner))) partner = m;
    if (!partner) return false;
    // The answer is read from the solver's list: two requests before and three after mean a wish
    // was made, while an unchanged count gives false.
    const size_t before = MVConnectionSolver::requests().size();
    // The point is halfway between the two: (0, 0) and (4, 2) give (2, 1).
    MVConnectionSolver::RequestConnection(partner, free, (PositionOf(free) + PositionOf(partner)) * 0.5f);
    return MVConnectionSolver::requests().size() > before;
}

bool NodeGraphDevDriver::InsertNearestFree(engine::Vector2 near) {
    MVRigidbodyNodeModule* insertion = nullptr;
    MVRigidbodyNodeModule* middle = nullptr;
    // One pass finds both parts: the free module nearest the pointer, and the first module with
    // two connections in search order, on which the pointer has no influence.
    for (auto* m : Modules()) {
        const int count = m->GetConnectionCount();
        if (count == 0 && (!insertion || engine::Vector2::Distance(PositionOf(m), near) <
                                             engine::Vector2::Distance(PositionOf(insertion), near)))
            insertion = m;
        if (count == 2 && !middle) middle = m;
    }
    if (!insertion || !middle) return false;
    const size_t before = MVConnectionSolver::requests().size();
    // The chain member goes first and the newcomer second, at the member's own position. No
    // neighbour's link is touched here; that is left to the solver.
    MVConnectionSolver::RequestConnection(middle, insertion, PositionOf(middle));
    return MVConnectionSolver::requests().size() > before;
}

bool NodeGraphDevDriver::RemoveMiddle() {
    for (auto* m : Modules()) {
        // Exactly two connections are required, so a module with three is passed over as well as
        // an end.
        if (m->GetConnectionCount() != 2) continue;
        const MVConnectionState* partner = m->GetConnectionStateWithout(nullptr);
        // A connection whose partner is gone is skipped and the search goes on with the next
        // module.
        if (!partner || !partner->mod) continue;
        const size_t before = MVConnectionSolver::requests().size();
        // The partner is the first argument and the module that leaves is the second. The callback
        // captures nothing, so it does not depend on this driver still existing when it runs.
        MVConnectionSolver::RequestDisconnection(
            partner->mod.get(), m, [](MVRigidbodyNode*, MVRigidbodyNodeModule* mod) {
                log.Info("NodeGraphDev: {} left the chain",
                         mod ? mod->sceneObject()->name() : std::string("(gone)"));
            });
        // Returns after the first request, whether or not it was taken, so one key press asks for
        // at most one cut.
        return MVConnectionSolver::requests().size() > before;
    }
    return false;
}

bool NodeGraphDevDriver::RemoveEnd() {
    for (auto* m : Modules()) {
        // The same search as RemoveMiddle with a count of one. In a chain of two both are ends,
        // and the first found is the one asked to leave.
        if (m->GetConnectionCount() != 1) continue;
        const MVConnectionState* partner = m->GetConnectionStateWithout(nullptr);
        if (!partner || !partner->mod) continue;
        const size_t before = MVConnectionSolver::requests().size();
        MVConnectionSolver::RequestDisconnection(
            partner->mod.get(), m, [](MVRigidbodyNode*, MVRigidbodyNodeModule* mod) {
                log.Info("NodeGraphDev: {} left the chain",
                         mod ? mod->sceneObject()->name() : std::string("(gone)"));
            });
        return MVConnectionSolver::requests().size() > before;
    }
    // Reached when no module has a single connection with a live partner, for example when all
    // ragdolls are free.
    return false;
}

void NodeGraphDevDriver::Reflect(engine::Reflector& r) {
    r("_gravity", _gravity)("_kinematicObject", _kinematicObject);
}

MV_REGISTER_COMPONENT(NodeGraphDevDriver);

}  // namespace morvella
