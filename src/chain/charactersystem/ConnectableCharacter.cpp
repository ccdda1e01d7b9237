/*
 * Joins falling characters into a chain by hinging their trigger points, and passes the master
 * role on with each join. Awake ties the listed points to their character. When a master's point
 * is entered, OnTriggerEnter hinges the two bodies and invokes the point's event. OnConnect, as
 * listener, then moves the role, puts the new body at the head of Rb2dController's list and
 * informs the player manager. A point without an owner ignores touches, so the binding has to come
 * before the first contact.
 */
#include "chain/charactersystem/ConnectableCharacter.h"

#include "chain/charactersystem/Rb2dController.h"
#include "chain/prototype/ConnectionPoint.h"
#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::CharacterSystem {

// The owner is set even when the handler is null; a listener is added only when both are given.
void ConnectionPoint::Initialize(ConnectableCharacter* owner,
                                 void (ConnectableCharacter::*handler)(ConnectableCharacter*)) {
    _owner.Reset(owner);
    if (owner && handler) _onConnect.AddListener(owner, handler);
}

void ConnectionPoint::OnTriggerEnter(engine::Collider* other) {
    ConnectableCharacter* self = _owner.get();
    engine::Rigidbody* body = _rb2d.get();
    if (!self || !self->isMaster() || !body || !other) return;
    if (other->sceneObject()->tag() != _filter) return;
    ConnectionPoint* point = other->sceneObject()->GetComponent<ConnectionPoint>();
    // The owner test against self keeps two limbs of one character from being hinged together.
    if (!point || point->owner() == self || !point->owner() || point->owner()->isConnected() ||
        !point->rb2d())
        return;

    prototype::HingeAtPoint(*body, transform(), point->rb2d());

    _onConnect.Invoke(point->owner());
    // Both trigger objects are switched off once the hinge is made, so neither point is used for a
    // second join.
    sceneObject()->SetActive(false);
    point->sceneObject()->SetActive(false);
}

void ConnectionPoint::Reflect(engine::Reflector& r) {
    r("filter", _filter)("rb2d", _rb2d)("onConnect", _onConnect)("owner", _owner);
}

void ConnectableCharacter::Awake() {
    FallingCharacter::Awake();
    for (const auto& p : _connectionPoints)
        if (ConnectionPoint* point = p.get()) point->Initialize(this, &ConnectableCharacter::OnConnect);
}

// The body is appended, so a master becomes head only if the list is still empty.
void ConnectableCharacter::Start() {
    if (!_isMaster) return;
    if (Rb2dController* follower = Rb2dController::instance()) follower->AddRigidbody2D(rb2d());
}

void ConnectableCharacter::OnConnect(ConnectableCharacter* connected) {
    if (!connected) return;
    // With A as master touching B, A ends connected and no longer master, so its other points stop
    // joining; B becomes master but stays unconnected.
    _isConnected = true;
    _isMaster = false;
    connected->_isMaster = true;
    // Newest goes first: after A, B and C have joined in turn, the list reads C, B, A.
    if (Rb2dController* follower = Rb2dController::instance())
        follower->InsertRigidbody2DAtHead(connected->rb2d());
    if (prototype::PlayerManager* manager = prototype::PlayerManager::instance())
        manager->OnConnectCharacter(connected);
}

// Visits the bodies in _rb2ds only and skips those that are gone; the main body is included only
// if it is listed there.
void ConnectableCharacter::IterateRb2ds(const std::function<void(engine::Rigidbody&)>& action) {
    for (const auto& body : _rb2ds)
        if (engine::Rigidbody* b = body.get()) action(*b);
}

void ConnectableCharacter::SetGravityScale(float gravityScale) {
    IterateRb2ds([gravityScale](engine::Rigidbody& b) { b.set_gravityScale(gravityScale); });
}

void ConnectableCharacter::SetMass(float mass) {
    IterateRb2ds([mass](engine::Rigidbody& b) { b.set_mass(mass); });
}

void ConnectableCharacter::Reflect(engine::Reflector& r) {
    FallingCharacter::Reflect(r);
    r("isMaster", _isMaster)("isConnected", _isConnected)("connectionPoints", _connectionPoints)("rb2ds",
                                                                                                 _rb2ds);
}

namespace {
// The early prototype already owns the plain names.
const bool registered = [] {
    engine::TypeRegistry::RegisterComponent<ConnectionPoint>("CharacterSystem.ConnectionPoint");
    engine::TypeRegistry::RegisterComponent<ConnectableCharacter>("CharacterSystem.ConnectableCharacter");
    return true;
}();
}  // namespace

}  // namespace morvella::CharacterSystem
