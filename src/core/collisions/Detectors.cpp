/*
 * Relays collisions and triggers in one pattern: the tag filter decides first, then the plain
 * event fires, then the one that names the relay's object.
 */
#include "core/collisions/CollisionDetector.h"
#include "core/collisions/TagFilter.h"
#include "core/collisions/TriggerDetector.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CollisionDetector);
MV_REGISTER_COMPONENT(TriggerDetector);

void CollisionDetector::OnCollisionEnter(const engine::Collision& collision) {
    if (!PassesTagFilter(filterTag, collision.collider())) return;
    onEnter.Invoke(collision);
    // Carries a pointer to the caller's collision, so handlers should not keep it after the call.
    onEnterWithSelf.Invoke({sceneObject(), &collision});
}

void CollisionDetector::OnCollisionExit(const engine::Collision& collision) {
    if (!PassesTagFilter(filterTag, collision.collider())) return;
    onExit.Invoke(collision);
    onExitWithSelf.Invoke({sceneObject(), &collision});
}

void TriggerDetector::OnTriggerEnter(engine::Collider* other) {
    if (!PassesTagFilter(filterTag, other)) return;
    onEnter.Invoke(other);
    onEnterWithSelf.Invoke(sceneObject(), other);
}

void TriggerDetector::OnTriggerExit(engine::Collider* other) {
    // The tag is tested afresh on exit, so a collider retagged since its entry can pass one test
    // and fail the other.
    if (!PassesTagFilter(filterTag, other)) return;
    onExit.Invoke(other);
    onExitWithSelf.Invoke(sceneObject(), other);
}

}  // namespace morvella
