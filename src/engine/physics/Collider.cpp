/*
 * Puts a collider's shapes on a Box2D body or on a carrier in a trigger world, and keeps them
 * fitting as the scene changes. Attach finds the Rigidbody, records layer and parent and runs
 * Build; Detach undoes this through Teardown. A changed field rebuilds through ShapeChanged, while
 * CheckPlacement compares layer, parent and frame with the recorded ones and either rebuilds or
 * queues the collider in the world's _reattach. Colliders with a carrier of their own have it
 * moved by SyncHost or FollowInTriggerWorld. A _worldIndex of 0 or more counts as attached
 * throughout.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/AreaWorld.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Puts a carrier of its own (in the main world or a trigger layers') where its owner is.
template <class Body>
void Place(Body* host, const b2Vec2& position, float angle, bool on) {
    // An unmoved carrier is left alone, so it is not woken and may go on sleeping.
    if (position != host->GetPosition() || angle != host->GetAngle()) {
        host->SetTransform(position, angle);
        host->SetAwake(true);  // so that a sleeping carrier sees what it was moved onto
    }
    if (host->IsEnabled() != on) host->SetEnabled(on);
}

}  // namespace

Collider::~Collider() {
    Detach();
}

void Collider::Reflect(Reflector& r) {
    r("_offset", _offset)("_isTrigger", _isTrigger)("_friction", _friction)("_bounciness", _bounciness);
    r("_density", _density);
}

void Collider::OnEnable() {
    Attach();
}
void Collider::OnDisable() {
    Detach();
}
void Collider::OnDestroy() {
    Detach();
}

// ---------------------------------------------------------------------------------------------
// Attachment

Rigidbody* Collider::FindRigidbody() const {
    // The search starts at the collider's own object, so the nearest body wins. One marked
    // _releasing is passed over and the search goes on up the parents.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* body = t->sceneObject()->GetComponent<Rigidbody>();
        if (body && !body->_releasing) return body;
    }
    return nullptr;
}

bool Collider::OnBodyObject() const {
    return _attached && _attached->sceneObject() == sceneObject();
}

void Collider::Attach() {
    if (_worldIndex >= 0) return;
    _world = &PhysicsWorld::Get();
    _attached = FindRigidbody();
    // The body has to exist before Build, which reads its pose or puts fixtures on it. Layer and
    // parent are also recorded first: Build picks the world by the layer.
    if (_attached) {
        _attached->EnsureBody();
        _attached->AttachCollider(this);
    }
    _layer = sceneObject()->layer();
    _parentAtAttach = transform().parent();
    Build();
    _world->AddCollider(this);
}

void Collider::Detach() {
    // Disabling, destroying and the destructor all end up here, so a collider that holds nothing
    // any more returns without touching the world.
    if (!_world ||
        (_worldIndex < 0 && !_attached && !_host && !_area && _fixtures.empty() && _areaShapes.empty()))
        return;
    // Teardown calls ApplyMass on the attached body once the shapes are gone, so _attached may
    // only be cleared after it.
    Teardown();
    if (Rigidbody* body = _attached) {
        _attached = nullptr;
        body->DetachCollider(this);
    }
    _world->RemoveCollider(this);
}

bool Collider::InItsWorld() const {
    if (!_world || _worldIndex < 0) return true;
    if (_apart != _world->KeepsApart(_layer, _isTrigger)) return false;
    // Two layers can both be kept apart and yet use different trigger worlds, so the world itself
    // is compared as well as the _apart flag.
    return !_apart || !_area || _area->world == &_world->triggerWorld(_layer);
}

bool Collider::NeedsOwnHost() const {
    // A solid collider under a body shares that body. A trigger shares it only when the body is
    // dynamic and the layer is not kept apart; under a kinematic body it gets a carrier.
    return _apart || !_attached || (_isTrigger && _attached->bodyType() != RigidbodyType::Dynamic);
}

detail::ShapeFrame Collider::ComputeFrame(bool* chainIntact) const {
    const Transform* bodyTransform =
        _attached ? &_attached->sceneObject()->transform() : &sceneObject()->transform();
    // Compose the local placements from the collider's object up to (not including) the body's.
    detail::ShapeFrame f;
    // Each pass applies one object's scale, rotation and position after what is already in f. For
    // example, rotation 90, scale (2, 1) and position (3, 0) take the point (1, 0) to (3, 2). On
    // the body's own object, or without a body, the loop does not run.
    for (const Transform* t = &sceneObject()->transform(); t != bodyTransform; t = t->parent()) {
        if (!t) {
            *chainIntact = false;
            // The parents ran out before the body was met, so the collider no longer sits below
            // it; CheckPlacement answers this by queueing a reattachment.
            break;
        }
        float radians = t->localRotation() * kDeg2Rad;
        float c = std::cos(radians), s = std::sin(radians);
        Vector3 scale = t->localScale();
        Vector3 position = t->localPosition();
        float l00 = c * scale.x, l01 = -s * scale.y, l10 = s * scale.x, l11 = c * scale.y;
        detail::ShapeFrame next;
        next.m00 = l00 * f.m00 + l01 * f.m10;
        next.m01 = l00 * f.m01 + l01 * f.m11;
        next.m10 = l10 * f.m00 + l11 * f.m10;
        next.m11 = l10 * f.m01 + l11 * f.m11;
        next.tx = l00 * f.tx + l01 * f.ty + position.x;
        next.ty = l10 * f.tx + l11 * f.ty + position.y;
        f = next;
    }
    // The body's frame carries its object's scale (sign included: mirroring).
    Vector3 bodyScale = bodyTransform->lossyScale();
    f.m00 *= bodyScale.x;
    f.m01 *= bodyScale.x;
    f.tx *= bodyScale.x;
    f.m10 *= bodyScale.y;
    f.m11 *= bodyScale.y;
    f.ty *= bodyScale.y;
    return f;
}

void Collider::Build() {
    if (!_world) return;
    // Forgetting the seen placement makes the next CheckPlacement compare the whole frame again.
    _seen = {};
    _apart = _world->KeepsApart(_layer, _isTrigger);
    bool intact = true;
    _frame = ComputeFrame(&intact);
    b2Body* target = nullptr;
    if (NeedsOwnHost()) {
        // A static body of its own; for a trigger a dynamic carrier that follows its owner, so
        // that Box2D also reports it against static and kinematic bodies. A static owner's carrier
        // may sleep (what it meets moves, and is awake); a kinematic owner's may meet static ones.
        // A trigger layer's carrier lives in the trigger world and is moved there by velocity.
        b2BodyDef def;
        def.type = _isTrigger ? b2_dynamicBody : _world->movingFrame() ? b2_kinematicBody : b2_staticBody;
        def.gravityScale = 0;
        def.fixedRotation = true;
        def.allowSleep = !_attached || _attached->bodyType() == RigidbodyType::Static;
        def.enabled = !_attached || _attached->ShouldBeEnabled();
        if (_attached) {
            def.position = _attached->_body->GetPosition();
            def.angle = _attached->_body->GetAngle();
        } else {
            Vector3 p = transform().position();
            def.position.Set(p.x, p.y);
            def.angle = transform().rotation() * kDeg2Rad;
        }
        if (_apart) {
            _area =
                _world->triggerWorld(_layer).CreateBody(def.position, def.angle, def.allowSleep, def.enabled);
        } else {
            _host = _world->b2world().CreateBody(&def);
            target = _host;
        }
        _world->AddHosted(this);
    } else {
        target = _attached->_body;
    }
    b2FixtureDef fixture;
    fixture.friction = _friction;
    fixture.restitution = _bounciness;
    // Reflect hands out _density without passing through set_density, so the lower limit is
    // applied here too.
    fixture.density = _isTrigger ? 0.0f : std::max(0.0f, _density);  // triggers add no mass
    fixture.isSensor = _isTrigger;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture.filter = _world->ShapeFilter(_layer);
    // For a trigger world target is null and _area is set; otherwise the fixtures go to target and
    // _area is null.
    ShapeBuilder builder(target, _area, _frame, fixture, _fixtures, _areaShapes, *this);
    BuildShapes(builder);
    if (_attached) _attached->ApplyMass();
}

void Collider::Teardown() {
    if (!_fixtures.empty()) {
        // One collider's fixtures all sit on one body, so the first names it. The waking has to
        // come before the loop that destroys them, because Box2D drops a fixture's contacts, and
        // with them these edges, along with it.
        b2Body* host = _fixtures.front()->GetBody();
        // Bodies touching the old shapes stay awake, so the new ones find the same touches.
        for (b2ContactEdge* edge = host->GetContactList(); edge; edge = edge->next)
            edge->other->SetAwake(true);
        for (b2Fixture* f : _fixtures) host->DestroyFixture(f);
        _fixtures.clear();
    }
    if (!_areaShapes.empty()) {
        AreaBody* host = _areaShapes.front()->body;
        for (AreaContactEdge* edge = host->contacts; edge; edge = edge->next) edge->other->SetAwake(true);
        for (AreaFixture* f : _areaShapes) host->world->DestroyFixture(f);
        _areaShapes.clear();
    }
    // The fixture lists are already empty here, so no pointer is left to shapes that would go with
    // the body.
    if (_host || _area) {
        _world->RemoveHosted(this);
        if (_host) _host->GetWorld()->DestroyBody(_host);
        if (_area) _area->world->DestroyBody(_area);
        _host = nullptr;
        _area = nullptr;
        _world->RenewIfEmpty();
    }
    if (_attached) _attached->ApplyMass();
}

void Collider::ShapeChanged() {
    // A field set before attaching needs nothing more, since Attach builds from the current
    // values.
    if (_worldIndex < 0) return;
    Teardown();
    Build();
}

// ---------------------------------------------------------------------------------------------
// Per step

void Collider::CheckPlacement() {
    int layer = sceneObject()->layer();
    if (layer != _layer) {
        // Updated first, because InItsWorld and ApplyFilter both work from _layer.
        _layer = layer;
        if (!InItsWorld()) {
            _world->_reattach.push_back(this);  // its shapes move to another world
            return;
        }
        ApplyFilter();
    }
    const Transform& own = sceneObject()->transform();
    // A new parent can mean another nearest Rigidbody, which Attach has to look up.
    if (own.parent() != _parentAtAttach) {
        _world->_reattach.push_back(this);
        return;
    }
    if (!_attached || &_attached->sceneObject()->transform() == &own) {
        // On the body's own object the frame is only its scale, which the body's sync just read.
        Vector3 s = _attached && _attached->_syncedAt == _world->_stepCount ? _attached->_placed.lossyScale
                                                                            : own.lossyScale();
        // Here the frame is nothing but the scale: for (2, 3), m00 is 2 and m11 is 3, so comparing
        // these two is enough.
        if (s.x == _frame.m00 && s.y == _frame.m11) return;
    }
    // Right under the body's object (a trigger on a limb): the frame stays while the local
    // placement and the body's scale do.
    detail::PlacementSeen seen;
    // Deeper below the body there is no such shortcut: an object in between may have moved, so the
    // frame is worked out at each check.
    const bool direct = _attached && own.parent() == &_attached->sceneObject()->transform();
    if (direct) {
        seen.valid = true;
        seen.position = own.localPosition();
        seen.scale = own.localScale();
        seen.rotation = own.localRotation();
        seen.bodyScale = _attached->_syncedAt == _world->_stepCount
                             ? _attached->_placed.lossyScale
                             : _attached->sceneObject()->transform().lossyScale();
        if (seen == _seen) return;
    }
    bool intact = true;
    detail::ShapeFrame frame = ComputeFrame(&intact);
    if (!intact) {
        _world->_reattach.push_back(this);
        return;
    }
    // Rebuilding ends and begins Box2D contacts, so it is done only when the frame really differs.
    if (!(frame == _frame)) {
        Teardown();
        Build();
    }
    // Stored after the rebuild because Build clears _seen.
    _seen = seen;
}

void Collider::ApplyFilter() {
    if (!_world) return;
    const b2Filter filter = _world->ShapeFilter(_layer);
    // SetFilterData makes Box2D filter the existing contacts again, so a layer change within the
    // same world needs no rebuild.
    for (b2Fixture* f : _fixtures) f->SetFilterData(filter);
    for (AreaFixture* f : _areaShapes) f->body->world->SetFilter(f, filter);
}

bool Collider::HostTarget(b2Vec2& position, float& angle, bool& on) const {
    on = true;
    if (_attached) {
        // On false, position and angle are left unset; both callers return before reading them.
        if (!_attached->_body) return false;
        position = _attached->_body->GetPosition();
        angle = _attached->_body->GetAngle();
        on = _attached->ShouldBeEnabled();
    } else {
        Vector3 p = sceneObject()->transform().position();
        position.Set(p.x, p.y);
        angle = sceneObject()->transform().rotation() * kDeg2Rad;
    }
    return true;
}

void Collider::FollowInTriggerWorld(float inverseStep) {
    b2Vec2 position;
    float angle;
    bool on;
    if (!_area || !HostTarget(position, angle, on)) return;
    if (_area->IsEnabled() != on) _area->SetEnabled(on);
    // Moved by velocity, so the broad phase sees where it is heading; a jump is a placement.
    const b2Vec2 travel = position - _area->GetPosition();
    const float turn = angle - _area->GetAngle();
    // More than 1 metre or 0.5 radians in one go counts as a jump and is placed at rest, so no
    // huge velocity arises from it.
    if (travel.LengthSquared() > 1.0f || std::fabs(turn) > 0.5f) {
        _area->SetTransform(position, angle);
        _area->SetLinearVelocity({0, 0});
        _area->SetAngularVelocity(0);
        _area->SetAwake(true);
    } else if (travel.x != 0 || travel.y != 0 || turn != 0) {
        // The velocity covers the distance in exactly one step: with inverseStep 50, a travel of
        // 0.1 gives 5 m/s, which is 0.1 in 1/50 s.
        _area->SetLinearVelocity(inverseStep * travel);
        _area->SetAngularVelocity(inverseStep * turn);
        _area->SetAwake(true);
    } else if (_area->GetLinearVelocity() != b2Vec2(0, 0) || _area->GetAngularVelocity() != 0) {
        // The owner has stopped and the carrier has arrived; the velocity of the last step would
        // otherwise carry it past. It is not woken for this.
        _area->SetLinearVelocity({0, 0});
        _area->SetAngularVelocity(0);
    }
}

void Collider::SyncHost() {
    b2Vec2 position;
    float angle;
    bool on;
    // Colliders whose shapes sit on the attached body itself have no carrier, so there is nothing
    // to place.
    if ((!_host && !_area) || !HostTarget(position, angle, on)) return;
    if (_host)
        Place(_host, position, angle, on);
    else
        Place(_area, position, angle, on);
}

// ---------------------------------------------------------------------------------------------
// Fields

void Collider::set_offset(Vector2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    ShapeChanged();
}

void Collider::set_isTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    // Flipping the sensor flag alone would not do: the kind also decides the world, the carrier
    // and the density that Build chooses.
    ShapeChanged();
}

void Collider::ApplyMaterial() {
    for (b2Fixture* f : _fixtures) {
        f->SetFriction(_friction);
        f->SetRestitution(_bounciness);
    }
    // Shapes in a trigger world have no material to update, and front() needs at least one
    // fixture.
    if (_fixtures.empty()) return;
    // Touches keep the values mixed when they began unless told.
    for (b2ContactEdge* edge = _fixtures.front()->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        // The host may carry other colliders' fixtures too, so only contacts with this one on
        // either side are reset.
        if (ContactBuffer::ColliderOf(c->GetFixtureA()) == this ||
            ContactBuffer::ColliderOf(c->GetFixtureB()) == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

void Collider::set_friction(float friction) {
    _friction = std::max(0.0f, friction);
    ApplyMaterial();
}

void Collider::set_bounciness(float bounciness) {
    // Values outside the range are cut to it: 1.7 becomes 1 and -0.2 becomes 0.
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    ApplyMaterial();
}

void Collider::set_density(float density) {
    _density = std::max(0.0f, density);
    // A trigger is built with density 0 whatever the field says; the new value takes effect when
    // set_isTrigger rebuilds it as solid.
    if (!_isTrigger) ShapeChanged();
}

}  // namespace engine
