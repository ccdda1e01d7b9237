/*
 * Keeps one Box2D body and its scene object's transform in step. EnsureBody makes the body on
 * first need and ReleaseBody ends it. SyncFromTransform carries game-made changes into the body
 * and turns pending moves into velocities, WriteToTransform carries the simulated pose back, and
 * FinishMoves lands those moves and restores the earlier velocities. They share _placed, the pose
 * last read or written, which tells a game move from the body's own motion. Angles are degrees on
 * the component and radians in Box2D.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const Logger log{"physics"};

// While the world has a moving frame, a static body is kinematic to Box2D. Tests for a static body
// must therefore ask _bodyType, not the Box2D body.
b2BodyType ToB2(RigidbodyType type, const PhysicsWorld& world) {
    switch (type) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return world.movingFrame() ? b2_kinematicBody : b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// A transform that was only written back by the last step reads back within rounding of what
// was written (through its parents); anything further off was moved by game code.
bool Moved(float now, float written) {
    // The tolerance grows with the value: near 0 it is about 0.000004, at 100 it is 4e-6 * 101,
    // about 0.0004.
    return std::fabs(now - written) > 4e-6f * (1.0f + std::max(std::fabs(now), std::fabs(written)));
}

// Bit-for-bit equality: cheaper than float compares, and a -0 for +0 only costs a re-read.
bool Same(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// World values of a transform, without a call for a root.
Vector3 WorldPosition(const Transform& t) {
    return t.parent() ? t.position() : t.localPosition();
}
float WorldRotation(const Transform& t) {
    return t.parent() ? t.rotation() : t.localRotation();
}
Vector3 WorldScale(const Transform& t) {
    return t.parent() ? t.lossyScale() : t.localScale();
}

float NonNegative(float value, const char* what, const Rigidbody& body) {
    // NaN fails this comparison too, so it also ends as 0.
    if (value >= 0) return value;
    log.Warning("Rigidbody on '{}': {} {} raised to 0", body.sceneObject()->name(), what, value);
    return 0;
}

}  // namespace

MV_REGISTER_COMPONENT(Rigidbody);

Rigidbody::~Rigidbody() {
    ReleaseBody();
}

void Rigidbody::Reflect(Reflector& r) {
    r("_bodyType", _bodyType)("_simulated", _simulated)("_useAutoMass", _useAutoMass)("_mass", _mass);
    r("_linearDrag", _linearDrag)("_angularDrag", _angularDrag)("_gravityScale", _gravityScale);
    r("_freezeRotation", _freezeRotation)("_sleepingAllowed", _sleepingAllowed)("_collisionDetection",
                                                                                _collisionDetection);
}

// ---------------------------------------------------------------------------------------------
// Life

void Rigidbody::Awake() {
    EnsureBody();
}

// EnsureBody goes first because it sets _world and _body, which the calls after it use.
void Rigidbody::OnEnable() {
    EnsureBody();
    RefreshEnabled();
    _world->AddBody(this);
    AdoptCollidersBelow();
}

// The Box2D body is kept and just switched off, so enabling again needs no rebuild. _world is null
// when no body was ever made.
void Rigidbody::OnDisable() {
    RefreshEnabled();
    if (_world && _worldIndex >= 0) _world->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    ReleaseBody();
}

// Besides Awake and OnEnable, the velocity setters call this, so it may run before the component
// wakes. Once _body is set, it returns at once.
b2Body* Rigidbody::EnsureBody() {
    if (_body) return _body;
    if (!_world) _world = &PhysicsWorld::Get();
    // Reflect hands out the fields themselves, past the checks in the setters, so mass and drag
    // are brought into range again before Box2D sees them.
    if (_mass <= 0) {
        log.Warning("Rigidbody on '{}': mass {} raised to 0.0001", sceneObject()->name(), _mass);
        _mass = 0.0001f;
    }
    _linearDrag = NonNegative(_linearDrag, "linear drag", *this);
    _angularDrag = NonNegative(_angularDrag, "angular drag", *this);
    Vector3 p = transform().position();
    float degrees = transform().rotation();
    b2BodyDef def;
    def.type = ToB2(_bodyType, *_world);
    def.position.Set(p.x, p.y);
    def.angle = degrees * kDeg2Rad;
    def.linearDamping = _linearDrag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.bullet = _collisionDetection == CollisionDetectionMode::Continuous;
    def.allowSleep = _sleepingAllowed;
    def.enabled = ShouldBeEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _world->b2world().CreateBody(&def);
    // Box2D has no z, so the transform's z is kept in _placed and written back with each pose.
    RecordPlacement(p.x, p.y, p.z, degrees);
    _placed.layer = sceneObject()->layer();
    ApplyMass();
    return _body;
}

// Runs from OnDestroy and again from the destructor; with _body already null it goes no further
// than leaving the world's list. While _releasing is set, ShouldBeEnabled answers false. The
// colliders are held in a list of their own because detaching and attaching can change _colliders.
void Rigidbody::ReleaseBody() {
    if (!_world) return;
    if (_worldIndex >= 0) _world->RemoveBody(this);
    if (!_body) return;
    _releasing = true;
    // The colliders move to a body further up, or become static colliders of their own.
    std::vector<Ref<Collider>> colliders(_colliders.begin(), _colliders.end());
    // Must come before DestroyBody, which frees the body's fixtures along with it.
    for (auto& c : colliders) c->Detach();
    _world->b2world().DestroyBody(_body);
    _body = nullptr;
    _world->RenewIfEmpty();
    for (auto& c : colliders)
        if (c && c->isActiveAndEnabled()) c->Attach();
    _releasing = false;
}

bool Rigidbody::ShouldBeEnabled() const {
    return _simulated && isActiveAndEnabled() && !_releasing;
}

// SyncFromTransform skips a disabled body, so changes made while it was off are caught up here.
// The pose is set before SetEnabled because Box2D enters the shapes into its broad phase at the
// pose the body has at that moment.
void Rigidbody::RefreshEnabled() {
    if (!_body) return;
    bool on = ShouldBeEnabled();
    if (on != _body->IsEnabled()) {
        if (on) {
            // It may have been moved, scaled or re-layered while it was off.
            RecordTransform();
            _body->SetTransform({_placed.x, _placed.y}, _placed.rotation * kDeg2Rad);
            _syncedAt = _world->_stepCount;
            CheckOwnColliders();
        }
        _body->SetEnabled(on);
    }
    for (Collider* c : _colliders) c->SyncHost();
}

void Rigidbody::AttachCollider(Collider* collider) {
    // Attaching the same collider twice leaves one entry.
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
        _colliders.push_back(collider);
}

void Rigidbody::DetachCollider(Collider* collider) {
    std::erase(_colliders, collider);
}

void Rigidbody::AdoptCollidersBelow() {
    // Colliders enabled before this body existed belong to it now.
    for (Collider* c : sceneObject()->GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && c->_attached != this && c->FindRigidbody() == this) {
            // Detach first, so the collider lets go of its former host before it builds on this
            // body.
            c->Detach();
            c->Attach();
        }
}

int Rigidbody::HierarchyDepth() const {
    // A root has depth 0, a grandchild 2.
    int depth = 0;
    for (const Transform* t = sceneObject()->transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// ---------------------------------------------------------------------------------------------
// Frame calls of the world

void Rigidbody::RecordPlacement(float x, float y, float z, float degrees) {
    // The world pose comes from the caller, but the local values and the change count are read
    // from the transform. After a write, call this only once the transform holds the new pose;
    // otherwise the next sync takes the write for a move by game code.
    const Transform& t = sceneObject()->transform();
    _placed.x = x;
    _placed.y = y;
    _placed.z = z;
    _placed.rotation = degrees;
    _placed.localPosition = t.localPosition();
    _placed.localRotation = t.localRotation();
    _placed.localScale = t.localScale();
    _placedChanges = t.changeCount();
    // The component lookup is repeated only when the parent differs from the recorded one.
    if (t.parent() != _placed.parent)
        _placed.parentBody = t.parent() ? t.parent()->sceneObject()->GetComponent<Rigidbody>() : nullptr;
    _placed.parent = t.parent();
    _placed.lossyScale = _placed.localScale;
    if (const Transform* parent = t.parent()) {
        _placed.parentPosition = WorldPosition(*parent);
        _placed.parentRotation = WorldRotation(*parent);
        _placed.parentScale = WorldScale(*parent);
        _placed.lossyScale = Vector3::Scale(_placed.parentScale, _placed.localScale);
    }
}

void Rigidbody::RecordTransform() {
    const Transform& t = sceneObject()->transform();
    Vector3 p = t.position();
    RecordPlacement(p.x, p.y, p.z, t.rotation());
}

// Compares exactly, without tolerance. The parent's world placement is part of the test, so moving
// a grandparent counts as a change even though the local values stay the same.
bool Rigidbody::TransformUnchanged() const {
    const Transform& t = sceneObject()->transform();
    if (!Same(t.localPosition(), _placed.localPosition) || !Same(t.localRotation(), _placed.localRotation) ||
        !Same(t.localScale(), _placed.localScale) || t.parent() != _placed.parent)
        return false;
    const Transform* parent = t.parent();
    return !parent || (Same(WorldPosition(*parent), _placed.parentPosition) &&
                       Same(WorldRotation(*parent), _placed.parentRotation) &&
                       Same(WorldScale(*parent), _placed.parentScale));
}

void Rigidbody::CheckOwnColliders() {
    _placed.layer = sceneObject()->layer();
    for (Collider* c : _colliders)
        if (c->OnBodyObject()) c->CheckPlacement();
}

// Does nothing for a missing or disabled body; its pending moves stay pending. The transform is
// read first, so that a pending move starts from where game code last put the object.
void Rigidbody::SyncFromTransform(float stepSeconds) {
    if (!_body || !_body->IsEnabled()) return;
    const Transform& t = sceneObject()->transform();
    // One compare when nothing touched the transform or its parents since the last read or write.
    bool unchanged = t.changeCount() == _placedChanges || TransformUnchanged();
    if (unchanged) {
        // The count can rise though the values are the same, for instance when a position is set
        // to itself. Taking the new count lets the next sync pass on the single compare.
        _placedChanges = t.changeCount();
    } else {
        _world->_orderDirty = true;  // it may have a new parent
        Vector3 p = t.position();
        float degrees = t.rotation();
        // A change within rounding refreshes the record but leaves the body's pose alone, so
        // reading back a written value does not nudge the simulation.
        bool moved = Moved(p.x, _placed.x) || Moved(p.y, _placed.y) || Moved(degrees, _placed.rotation);
        RecordPlacement(p.x, p.y, p.z, degrees);
        if (moved) _body->SetTransform({p.x, p.y}, degrees * kDeg2Rad);
    }
    _syncedAt = _world->_stepCount;
    // The colliders on this object change only with its scale, parent or layer.
    if (!unchanged || sceneObject()->layer() != _placed.layer) CheckOwnColliders();
    // With no time to step, the requests stay pending for a later sync.
    if (!(_hasMovePosition || _hasMoveRotation) || stepSeconds <= 0) return;
    // A static body has no velocity to travel with, so it is teleported through the setters.
    if (_bodyType == RigidbodyType::Static) {
        if (_hasMovePosition) set_position(_movePosition);
        if (_hasMoveRotation) set_rotation(_moveRotation);
    } else {
        // The velocity is chosen to cover the whole distance in one step: from x = 1 to x = 1.5 in
        // 0.02 s gives 0.5 * 50 = 25 m/s. The old velocity is saved first, for FinishMoves to
        // restore.
        float inverse = 1.0f / stepSeconds;
        if (_hasMovePosition) {
            _velocityBeforeMove = velocity();
            b2Vec2 delta = b2Vec2(_movePosition.x, _movePosition.y) - _body->GetPosition();
            _body->SetLinearVelocity(inverse * delta);
            _movingPosition = true;
        }
        if (_hasMoveRotation) {
            _angularVelocityBeforeMove = _body->GetAngularVelocity();
            _body->SetAngularVelocity((_moveRotation * kDeg2Rad - _body->GetAngle()) * inverse);
            _movingRotation = true;
        }
        // Setting a zero velocity does not wake a Box2D body, so a move to the present pose needs
        // this call.
        _body->SetAwake(true);
    }
    _hasMovePosition = _hasMoveRotation = false;
}

void Rigidbody::WriteToTransform() {
    // Static bodies never write, even while Box2D holds them as kinematic.
    if (!_body || !_body->IsEnabled() || _bodyType == RigidbodyType::Static) return;
    // A sleeping body has not moved, so its transform is still right. During a move it is written
    // all the same, because FinishMoves may have just placed it.
    if (!_body->IsAwake() && !_movingPosition && !_movingRotation) return;
    const b2Vec2& p = _body->GetPosition();
    float degrees = _body->GetAngle() * kRad2Deg;
    Transform& t = sceneObject()->transform();
    if (WriteUnderParentBody(p.x, p.y, degrees)) return;
    t.SetPositionAndRotation({p.x, p.y, _placed.z}, degrees);
    RecordPlacement(p.x, p.y, _placed.z, degrees);
}

// Returns false, with nothing written, when the shortcut does not apply; WriteToTransform then
// takes the general path. It needs a parent that is itself a root, is still the recorded one, and
// carries a body.
bool Rigidbody::WriteUnderParentBody(float x, float y, float degrees) {
    // A part of a ragdoll under its root body: the root's Box2D rotation gives the turn its
    // transform shows, so the local placement needs no trigonometry.
    Transform& t = sceneObject()->transform();
    const Transform* parent = t.parent();
    if (!parent || parent->parent() || parent != _placed.parent) return false;
    Rigidbody* root = _placed.parentBody.get();
    // Compares the parent's rotation with the last one recorded for its body, while q below is
    // that body's current turn. The two agree only if the root was written before its children.
    if (!root || !root->_body || parent->localRotation() != root->_placed.rotation) return false;
    Vector3 origin = parent->localPosition();
    Vector3 scale = parent->localScale();
    // The scale is divided by below, so a zero on one axis goes to the general path.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return false;
    const b2Rot& q = root->_body->GetTransform().q;
    float dx = x - origin.x, dy = y - origin.y;
    // Undoes the parent's offset, turn and scale. With the parent at (10, 0), turned 90 degrees (c
    // = 0, s = 1) and scaled by 2, a child at world (10, 4) has dx = 0 and dy = 4, which gives
    // local (2, 0).
    Vector3 local{(q.c * dx + q.s * dy) / scale.x, (q.c * dy - q.s * dx) / scale.y,
                  (_placed.z - origin.z) / scale.z};
    float localDegrees = degrees - parent->localRotation();
    t.SetLocalPositionAndRotation(local, localDegrees);
    // Does RecordPlacement's work from values already at hand. The parent, its body and z are
    // unchanged here and stay as they are; a field added to Placement may need setting in both
    // places.
    _placed.x = x;
    _placed.y = y;
    _placed.rotation = degrees;
    _placed.localPosition = local;
    _placed.localRotation = localDegrees;
    _placed.localScale = t.localScale();
    _placed.parentPosition = origin;
    _placed.parentRotation = parent->localRotation();
    _placed.parentScale = scale;
    _placed.lossyScale = Vector3::Scale(scale, _placed.localScale);
    _placedChanges = t.changeCount();
    return true;
}

void Rigidbody::FinishMoves() {
    if (!_movingPosition && !_movingRotation) return;
    if (_bodyType != RigidbodyType::Static) {
        // Box2D caps a step's travel (2 m, a quarter turn), and gravity and forces pull a dynamic
        // body off its course during the step; a move lands exactly either way.
        b2Vec2 p = _movingPosition ? b2Vec2(_movePosition.x, _movePosition.y) : _body->GetPosition();
        // The part that is not being moved keeps what the simulation gave it: a MovePosition alone
        // leaves the simulated angle.
        float angle = _movingRotation ? _moveRotation * kDeg2Rad : _body->GetAngle();
        if (p != _body->GetPosition() || angle != _body->GetAngle()) {
            _body->SetTransform(p, angle);
            // Must run before the moving flags are cleared, or a body that fell asleep would not
            // be written.
            WriteToTransform();
        }
    }
    if (_movingPosition) _body->SetLinearVelocity({_velocityBeforeMove.x, _velocityBeforeMove.y});
    if (_movingRotation) _body->SetAngularVelocity(_angularVelocityBeforeMove);
    _movingPosition = _movingRotation = false;
}

// ---------------------------------------------------------------------------------------------
// Body type, pose and motion

void Rigidbody::set_bodyType(RigidbodyType type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (!_body) return;
    _body->SetType(ToB2(type, *_world));
    // SetType makes Box2D recompute the mass from the shapes, so a mass set by hand has to be
    // applied again.
    ApplyMass();
    // Triggers of non-dynamic bodies ride on carriers of their own (see Collider).
    std::vector<Ref<Collider>> colliders(_colliders.begin(), _colliders.end());
    for (auto& c : colliders)
        if (c && c->_isTrigger) {
            c->Teardown();
            c->Build();
        }
}

void Rigidbody::set_simulated(bool simulated) {
    if (simulated == _simulated) return;
    _simulated = simulated;
    RefreshEnabled();
}

Vector2 Rigidbody::position() const {
    if (!_body) return transform().position();
    const b2Vec2& p = _body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody::set_position(Vector2 position) {
    Transform& t = transform();
    // The transform keeps its own z. It is recorded right after the write, so the next sync does
    // not see a move by game code.
    t.set_position({position.x, position.y, t.position().z});
    if (!_body) return;
    RecordTransform();
    _body->SetTransform({position.x, position.y}, _body->GetAngle());
}

float Rigidbody::rotation() const {
    return _body ? _body->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody::set_rotation(float degrees) {
    transform().set_rotation(degrees);
    if (!_body) return;
    RecordTransform();
    _body->SetTransform(_body->GetPosition(), degrees * kDeg2Rad);
}

void Rigidbody::MovePosition(Vector2 position) {
    // Only stored here; SyncFromTransform acts on it. A later call before that sync replaces the
    // target.
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(float degrees) {
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

Vector2 Rigidbody::velocity() const {
    if (!_body) return {};
    const b2Vec2& v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::set_velocity(Vector2 velocity) {
    // Makes the body if needed, so a velocity set before the component wakes is not lost.
    b2Body* body = EnsureBody();
    if (_bodyType != RigidbodyType::Static) body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody::angularVelocity() const {
    return _body ? _body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody::set_angularVelocity(float degreesPerSecond) {
    b2Body* body = EnsureBody();
    if (_bodyType != RigidbodyType::Static) body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody::GetPointVelocity(Vector2 worldPoint) const {
    if (!_body) return {};
    b2Vec2 v = _body->GetLinearVelocityFromWorldPoint({worldPoint.x, worldPoint.y});
    return {v.x, v.y};
}

void Rigidbody::AddForce(Vector2 force, ForceMode mode) {
    // Unlike the velocity setters, this makes no body: a force that comes before there is one is
    // dropped.
    if (!_body || !_body->IsEnabled() || _bodyType != RigidbodyType::Dynamic) return;
    if (mode == ForceMode::Impulse)
        _body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        _body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode) {
    if (!_body || !_body->IsEnabled() || _bodyType != RigidbodyType::Dynamic) return;
    if (mode == ForceMode::Impulse)
        _body->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    else
        _body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!_body || !_body->IsEnabled() || _bodyType != RigidbodyType::Dynamic) return;
    if (mode == ForceMode::Impulse)
        _body->ApplyAngularImpulse(torque, true);
    else
        _body->ApplyTorque(torque, true);
}

// ---------------------------------------------------------------------------------------------
// Mass and the rest

void Rigidbody::ApplyMass() {
    // Call this after anything that makes Box2D recompute the mass, since that puts the shapes'
    // density mass back. ResetMassData alone is the answer for automatic mass; otherwise its
    // result is scaled to _mass.
    if (!_body || _bodyType != RigidbodyType::Dynamic) return;
    _body->ResetMassData();
    if (_useAutoMass) return;
    float shapesMass = 0;
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData m;
        f->GetMassData(&m);
        shapesMass += m.mass;
    }
    b2MassData data;
    _body->GetMassData(&data);  // inertia about the body origin
    if (shapesMass > 0) {
        float centre = b2Dot(data.center, data.center);
        // Inertia scales with mass only about the centre of mass, so it is moved there, scaled and
        // moved back. With shapes of 2 kg, the centre 1 m from the origin and I = 5, a mass of 4
        // gives (5 - 2) * 2 = 6 at the centre and 6 + 4 = 10 about the origin.
        float inertiaAtCentre = (data.I - data.mass * centre) * (_mass / data.mass);
        data.mass = _mass;
        data.I = inertiaAtCentre + _mass * centre;
    } else {
        // No shapes with area: the inertia of a one-metre square.
        data.mass = _mass;
        data.center.SetZero();
        data.I = _mass / 6.0f;
    }
    _body->SetMassData(&data);
}

float Rigidbody::mass() const {
    if (!_useAutoMass) return _mass;
    // Automatic mass is known only to a dynamic Box2D body; otherwise the answer is 0.
    return _body && _bodyType == RigidbodyType::Dynamic ? _body->GetMass() : 0.0f;
}

void Rigidbody::set_mass(float kilograms) {
    if (kilograms <= 0) {
        log.Warning("Rigidbody on '{}': mass {} raised to 0.0001", sceneObject()->name(), kilograms);
        kilograms = 0.0001f;
    }
    _mass = kilograms;
    _useAutoMass = false;
    ApplyMass();
}

void Rigidbody::set_useAutoMass(bool automatic) {
    // _mass keeps its value while automatic mass is on, so switching it off brings the old mass
    // back.
    _useAutoMass = automatic;
    ApplyMass();
}

float Rigidbody::inertia() const {
    if (!_body) return 0;
    // Box2D gives the inertia about the body origin; taking off mass times squared distance moves
    // it to the centre of mass.
    return _body->GetInertia() - _body->GetMass() * b2Dot(_body->GetLocalCenter(), _body->GetLocalCenter());
}

Vector2 Rigidbody::worldCenterOfMass() const {
    if (!_body) return position();
    const b2Vec2& c = _body->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody::set_linearDrag(float drag) {
    _linearDrag = NonNegative(drag, "linear drag", *this);
    if (_body) _body->SetLinearDamping(_linearDrag);
}

void Rigidbody::set_angularDrag(float drag) {
    _angularDrag = NonNegative(drag, "angular drag", *this);
    if (_body) _body->SetAngularDamping(_angularDrag);
}

void Rigidbody::set_gravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

void Rigidbody::set_freezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (!_body) return;
    _body->SetFixedRotation(freeze);
    // SetFixedRotation recomputes the mass from the shapes, so the chosen mass is applied again.
    ApplyMass();
}

void Rigidbody::set_sleepingAllowed(bool allowed) {
    _sleepingAllowed = allowed;
    // Forbidding sleep also wakes a sleeping body in Box2D.
    if (_body) _body->SetSleepingAllowed(allowed);
}

void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    if (_body) _body->SetBullet(mode == CollisionDetectionMode::Continuous);
}

bool Rigidbody::IsAwake() const {
    return _body && _body->IsAwake();
}

void Rigidbody::WakeUp() {
    if (_body) _body->SetAwake(true);
}

void Rigidbody::Sleep() {
    // Box2D also clears the body's velocities and pending forces when it is put to sleep.
    if (_body) _body->SetAwake(false);
}

}  // namespace engine
