/*
 * Passes each reported contact on at once to the listeners of its kind, collisions and triggers
 * being held in separate lists. Nothing is stored, so a listener added later does not hear earlier
 * contacts.
 */
#include "chain/nodegraph/MVGameObjectColliderModule.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVGameObjectColliderModule::DoCollision(MVCollisionType type, const engine::Collision& collision,
                                             MVGameObjectBase* hit) {
    if (_onCollision.empty()) return;
    _onCollision.Raise(type, collision, hit);
}

void MVGameObjectColliderModule::DoTrigger(MVCollisionType type, engine::Collider* entered,
                                           MVGameObjectBase* owner) {
    if (_onTrigger.empty()) return;
    _onTrigger.Raise(type, entered, owner);
}

MV_REGISTER_COMPONENT(MVGameObjectColliderModule);

}  // namespace morvella
