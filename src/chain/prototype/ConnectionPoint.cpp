/*
 * Joins two characters by a hinge when their points touch. Only a master's side acts, so a touch
 * between a master and a non-master makes one joint even if both points hear it.
 */
#include "chain/prototype/ConnectionPoint.h"

#include "chain/prototype/FallingCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::prototype {

void HingeAtPoint(engine::Rigidbody& body, const engine::Transform& point, engine::Rigidbody* other) {
    // The anchor is in the body's local space: an unrotated, unscaled body at (2, 0) and a point
    // at (3, 1) give (1, 1).
    const engine::Vector3 at = body.transform().InverseTransformPoint(point.position());
    auto* joint = body.sceneObject()->AddComponent<engine::HingeJoint>();
    // Kept disabled until the other body and the anchor are set, so the joint doesn't act on
    // half-filled settings.
    joint->set_enabled(false);
    joint->set_connectedBody(other);
    joint->set_anchor({at.x, at.y});
    joint->set_autoConfigureConnectedAnchor(true);
    joint->set_enabled(true);
}

void ConnectionPoint::OnTriggerEnter(engine::Collider* other) {
    ConnectableCharacter* self = _owner.get();
    engine::Rigidbody* body = _rb2d.get();
    if (!self || !self->isMaster() || !body || !other) return;
    if (other->sceneObject()->tag() != _filter) return;
    ConnectionPoint* point = other->sceneObject()->GetComponent<ConnectionPoint>();
    if (!point || point->owner() == self || !point->owner() || point->owner()->isConnected() ||
        !point->rb2d())
        return;

    HingeAtPoint(*body, transform(), point->rb2d());

    // Listeners are called once the hinge exists and before either point is switched off.
    _onConnect.Invoke(point->owner());
    sceneObject()->SetActive(false);
    point->sceneObject()->SetActive(false);
}

void ConnectionPoint::Reflect(engine::Reflector& r) {
    r("filter", _filter)("rb2d", _rb2d)("onConnect", _onConnect)("owner", _owner);
}

MV_REGISTER_COMPONENT(ConnectionPoint);

}  // namespace morvella::prototype
