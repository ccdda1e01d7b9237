/*
 * Ties a Box2D joint to the time its component is enabled. Creation readies and syncs both bodies,
 * scales the anchors into body space and lets the derived class build its kind of joint through
 * CreateB2Joint. Changing the connected body, an anchor or the collision flag releases and
 * recreates the joint, while new break limits only update its place among the world's breakable
 * joints. Breaking sets a flag that blocks later creation.
 */
#include "engine/physics/Joint.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

const Logger log{"physics"};

Vector2 Scaled(Vector2 v, Vector3 scale) {
    return {v.x * scale.x, v.y * scale.y};
}

// An axis with zero scale passes through undivided, which avoids infinities: (4, 3) under scale
// (2, 0) gives (2, 3).
Vector2 Unscaled(Vector2 v, Vector3 scale) {
    return {scale.x != 0 ? v.x / scale.x : v.x, scale.y != 0 ? v.y / scale.y : v.y};
}

}  // namespace

Joint::~Joint() {
    Release();
}

void Joint::Reflect(Reflector& r) {
    r("_connectedBody", _connectedBody)("_anchor", _anchor)("_connectedAnchor", _connectedAnchor);
    r("_autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor)("_enableCollision", _enableCollision);
    r("_breakForce", _breakForce)("_breakTorque", _breakTorque);
}

void Joint::OnEnable() {
    Create();
}
void Joint::OnDisable() {
    Release();
}
void Joint::OnDestroy() {
    Release();
}

Rigidbody* Joint::attachedRigidbody() const {
    return sceneObject()->GetComponent<Rigidbody>();
}

float Joint::lastInverseStep() const {
    return _world ? _world->lastInverseStep() : 0.0f;
}

void Joint::Create() {
    if (_joint || _broken) return;
    Rigidbody* own = attachedRigidbody();
    if (!own) {
        log.Warning("{} on '{}' needs a Rigidbody on its object; it holds nothing", TypeName(),
                    sceneObject()->name());
        return;
    }
    Rigidbody* other = _connectedBody.get();
    if (other == own) {
        log.Warning("{} on '{}' is connected to its own body; it holds nothing", TypeName(),
                    sceneObject()->name());
        return;
    }
    _world = &PhysicsWorld::Get();
    b2Body* a = own->EnsureBody();
    // With no connected body the joint holds to the world's ground body.
    b2Body* b = other ? other->EnsureBody() : _world->groundBody();
    // Game code may have moved either object since the last step.
    own->SyncFromTransform(0);
    if (other) other->SyncFromTransform(0);

    Frame frame{a, b, Scaled(_anchor, own->transform().lossyScale()), {}, _enableCollision};
    if (_autoConfigureConnectedAnchor) {
        // Both anchors start at the same world point. With unrotated bodies at (2, 0) and (5, 0)
        // and own anchor (1, 0), that point is (3, 0) and the other local anchor (-2, 0), stored
        // as (-1, 0) if the other object's scale is 2.
        b2Vec2 world = a->GetWorldPoint({frame.localAnchorA.x, frame.localAnchorA.y});
        b2Vec2 local = b->GetLocalPoint(world);
        frame.localAnchorB = {local.x, local.y};
        _connectedAnchor =
            other ? Unscaled(frame.localAnchorB, other->transform().lossyScale()) : Vector2{world.x, world.y};
    } else {
        frame.localAnchorB =
            other ? Scaled(_connectedAnchor, other->transform().lossyScale()) : _connectedAnchor;
    }
    _joint = CreateB2Joint(_world->b2world(), frame);
    _joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    RefreshBreakable();
}

void Joint::Release() {
    if (!_world) return;
    // Leaves the breakable list before the joint goes. Disabling, destruction and the destructor
    // all lead here, and clearing the pointer keeps the joint from being destroyed twice.
    _world->RemoveBreakable(this);
    if (!_joint) return;
    _world->b2world().DestroyJoint(_joint);
    _joint = nullptr;
}

void Joint::Rebuild() {
    if (!isActiveAndEnabled() || _broken) return;
    Release();
    Create();
}

void Joint::Break() {
    // Set before the release, so that neither enabling again nor a setter's Rebuild brings the
    // joint back.
    _broken = true;
    Release();
}

void Joint::RefreshBreakable() {
    if (!_world) return;
    if (_joint && IsBreakable())
        _world->AddBreakable(this);
    else
        _world->RemoveBreakable(this);
}

void Joint::set_connectedBody(Rigidbody* body) {
    _connectedBody.Reset(body);
    Rebuild();
}

void Joint::set_anchor(Vector2 anchor) {
    _anchor = anchor;
    Rebuild();
}

void Joint::set_connectedAnchor(Vector2 anchor) {
    _connectedAnchor = anchor;
    Rebuild();
}

void Joint::set_autoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    Rebuild();
}

void Joint::set_enableCollision(bool collide) {
    _enableCollision = collide;
    Rebuild();
}

void Joint::set_breakForce(float newtons) {
    _breakForce = newtons;
    RefreshBreakable();
}

void Joint::set_breakTorque(float newtonMetres) {
    _breakTorque = newtonMetres;
    RefreshBreakable();
}

Vector2 Joint::reactionForce() const {
    if (!_joint) return {};
    // Box2D multiplies the last step's impulse by the inverse step: an impulse of 2 at 50 steps
    // per second reads as 100 newtons.
    b2Vec2 f = _joint->GetReactionForce(lastInverseStep());
    return {f.x, f.y};
}

float Joint::reactionTorque() const {
    return _joint ? _joint->GetReactionTorque(lastInverseStep()) : 0.0f;
}

}  // namespace engine
