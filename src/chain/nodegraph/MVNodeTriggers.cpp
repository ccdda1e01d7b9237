/*
 * Turns physics contacts into solver requests: entering a connector asks for a join, while
 * entering a disconnector or a Negative contact with the repulsion object asks for a removal. The
 * two triggers find the object behind a collider through the transform map and ignore transforms
 * that are not in it. Both removers pass a callback to RequestNodeRemoval, and that callback
 * starts a Greying routine, which enters the object in _greyed, waits and gives it back. OnDisable
 * empties the same list, so whatever is still grey is restored when the component ends early.
 */
#include "chain/nodegraph/MVNodeTriggers.h"

#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/MVGameObjectImageModule.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/TransformToMVGameObjectMap.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

constexpr float kGreySeconds = 2;

MVGameObjectBase* Mapped(const engine::Transform* t) {
    MVGameObjectBase* found = nullptr;
    return TransformToMVGameObjectMap::TryGetValue(t, found) ? found : nullptr;
}

}  // namespace

// Connector ------------------------------------------------------------------------------------

void MVTriggerNodeConnector::OnTriggerEnter(engine::Collider* other) {
    MVGameObjectBase* self = _mvGameObject.get();
    if (!self || !other) return;
    MVGameObjectBase* entered = Mapped(&other->transform());
    if (!entered) return;
    MVRigidbodyNodeModule* own = self->GetRigidbodyNodeModule();
    MVRigidbodyNodeModule* theirs = entered->GetRigidbodyNodeModule();
    // Only this object's own module is checked for a request, so further entries ask for nothing
    // while the solver reports one for it.
    if (!own || !theirs || MVConnectionSolver::ContainsRequest(own)) return;
    // The join is requested at the midpoint of the two objects with z dropped: objects at (0, 0)
    // and (2, 4) meet at (1, 2).
    const engine::Vector3 mid = (entered->transform().position() + self->transform().position()) * 0.5f;
    MVConnectionSolver::RequestConnection(own, theirs, {mid.x, mid.y});
}

void MVTriggerNodeConnector::Reflect(engine::Reflector& r) {
    r("_mvGameObject", _mvGameObject);
}

// Disconnector ---------------------------------------------------------------------------------

void MVTriggerNodeDisconnector::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    MVGameObjectBase* entered = Mapped(&other->transform());
    if (!entered) return;
    // The callback captures a Ref and tests it when it runs, so it does not rely on this component
    // still being there.
    engine::Ref<MVTriggerNodeDisconnector> self(this);
    RequestNodeRemoval(entered->GetRigidbodyNodeModule(),
                       [self](MVRigidbodyNode* n, MVRigidbodyNodeModule* m) {
                           if (MVTriggerNodeDisconnector* d = self.get()) d->OnDisconnected(n, m);
                       });
}

void MVTriggerNodeDisconnector::OnDisconnected(MVRigidbodyNode*, MVRigidbodyNodeModule* mod) {
    // Greying dereferences the module at once, so null has to be stopped here.
    if (mod) StartRoutine(Greying(mod));
}

engine::Routine MVTriggerNodeDisconnector::Greying(MVRigidbodyNodeModule* mod) {
    MVGameObjectBase* object = Mapped(&mod->transform());
    if (!object) co_return;
    MVGameObjectImageModule* image = object->GetImageModule();
    // Both tests come before Begin, so an object that is unmapped or has no image module keeps its
    // connection colliders on and is never entered in the list.
    if (!image) co_return;
    // The raw pointer may be stale after the wait, so End gets the module through this Ref.
    const engine::Ref<MVRigidbodyNodeModule> held(mod);
    _greyed.Begin(mod, image);
    co_await engine::WaitForSeconds(kGreySeconds);
    _greyed.End(held.get());
}

// Repulsion object -----------------------------------------------------------------------------

void MVTestRepulsionObject::Start() {
    // The listener captures this component, so its number is kept in _listener for OnDestroy to
    // remove it.
    if (MVGameObjectColliderModule* mod = colliderModule.get())
        _listener = mod->AddCollisionListener([this](MVCollisionType type, const engine::Collision& c,
                                                     MVGameObjectBase* hit) { OnCollision(type, c, hit); });
}

void MVTestRepulsionObject::OnDestroy() {
    _greyed.EndAll();
    if (MVGameObjectColliderModule* mod = colliderModule.get()) mod->RemoveCollisionListener(_listener);
}

void MVTestRepulsionObject::OnCollision(MVCollisionType type, const engine::Collision&,
                                        MVGameObjectBase* hit) {
    // The switch is read at the time of contact; turning it off later does not withdraw a removal
    // already requested.
    if (type != MVCollisionType::Negative || !_canDisconnect || !hit) return;
    engine::Ref<MVTestRepulsionObject> self(this);
    RequestNodeRemoval(hit->GetRigidbodyNodeModule(), [self](MVRigidbodyNode* n, MVRigidbodyNodeModule* m) {
        if (MVTestRepulsionObject* r = self.get()) r->OnDisconnected(n, m);
    });
}

void MVTestRepulsionObject::OnDisconnected(MVRigidbodyNode*, MVRigidbodyNodeModule* mod) {
    if (mod) StartRoutine(Greying(mod));
}

engine::Routine MVTestRepulsionObject::Greying(MVRigidbodyNodeModule* mod) {
    MVGameObjectBase* found = Mapped(&mod->transform());
    if (!found) co_return;
    const engine::Ref<MVRigidbodyNodeModule> held(mod);
    const engine::Ref<MVGameObjectBase> object(found);
    // The connection colliders go off at once, before the push, but the image is left out until
    // the next frame.
    _greyed.Begin(mod, nullptr);
    co_await engine::NextFrame();
    // Both are fetched again after the wait, since either may have gone during that frame.
    MVGameObjectBase* o = object.get();
    MVRigidbodyNodeModule* m = held.get();
    if (o && m) {
        const std::vector<engine::Rigidbody*> bodies = o->GetRigidbodies();
        if (!bodies.empty()) {
            const engine::Vector3 dir = m->transform().position() - transform().position();
            // The push has nearly the length _feedbackForce at any distance: with a force of 30
            // and a distance of 3 it is 3 * 30 / 3.001, about 29.99. The small term prevents a
            // division by zero when the positions coincide, and the push is then zero.
            const engine::Vector3 push = dir * (_feedbackForce / (dir.magnitude() + 0.001f));
            // The sign is drawn once per removal, so all bodies of the object are turned the same
            // way.
            const int s = MVGlobalUtility::RandomOneOrMinusOne();
            for (engine::Rigidbody* body : bodies) {
                if (!body) continue;
                body->AddForce({push.x, push.y}, _feedbackForceMode);
                body->AddTorque(static_cast<float>(s) * _feedbackTorque, _feedbackForceMode);
            }
        }
        if (MVGameObjectImageModule* image = o->GetImageModule()) {
            // Greyed now: the entry takes the image so that an early end whitens it too.
            _greyed.End(m);
            // End has just switched the connection colliders on, and Begin switches them off again
            // with no wait in between.
            _greyed.Begin(m, image);
        }
    }
    // The 2 s start after the push, so the connection colliders stay off about one frame longer
    // than that.
    co_await engine::WaitForSeconds(kGreySeconds);
    _greyed.End(held.get());
}

void MVTestRepulsionObject::Reflect(engine::Reflector& r) {
    r("colliderModule", colliderModule)("_feedbackInterval", _feedbackInterval)("_feedbackForceMode",
                                                                                _feedbackForceMode);
    r("_feedbackForce", _feedbackForce)("_feedbackTorque", _feedbackTorque)("_canDisconnect", _canDisconnect);
}

MV_REGISTER_COMPONENT(MVTriggerNodeConnector);
MV_REGISTER_COMPONENT(MVTriggerNodeDisconnector);
MV_REGISTER_COMPONENT(MVTestRepulsionObject);

}  // namespace morvella
