/*
 * Turns the begin and end reports of the physics worlds into enter, stay and exit calls on
 * listeners. Begin and End keep one Pair for two colliders and a kind, counting their touching
 * shapes, and queue it through Touch when it is new or its count falls to zero. Dispatch, run
 * after the step, works through that queue and then sends Stay for the pairs in _active. Send
 * reaches both sides through SendSide, using listener caches kept in the colliders and bodies.
 * Listeners may change the scene during a call, so pairs are named by id and looked up again
 * afterwards.
 */
#include "engine/physics/ContactBuffer.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"

namespace engine {
namespace {

const Logger log{"physics"};

Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

bool IsSensorContact(b2Contact* contact) {
    return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}

bool IsStaticOwner(const Collider* c) {
    const Rigidbody* body = c->attachedRigidbody();
    // A collider without a body counts as static.
    return !body || body->bodyType() == RigidbodyType::Static;
}

// Within a step Box2D's velocities lack the moving frame's, `frame`
// (PhysicsWorld::stepVelocityOffset, zero outside steps).
Vector2 OwnerVelocityAt(const Collider* c, const b2Vec2& point, const b2Vec2& frame) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body || !body->b2body()) return {};
    return ToVector(body->b2body()->GetLinearVelocityFromWorldPoint(point) + frame);
}

Vector2 OwnerVelocity(const Collider* c, const b2Vec2& frame) {
    // The collider may be null here: at an exit the other side can already be destroyed, and its
    // velocity then counts as zero.
    const Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
    if (!body || !body->b2body()) return {};
    return ToVector(body->b2body()->GetLinearVelocity() + frame);
}

// Any touching Box2D contact between the two colliders' shapes.
b2Contact* FindTouch(Collider* own, Collider* other) {
    if (!other) return nullptr;
    for (b2Fixture* fixture : own->b2fixtures())
        for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            // Box2D also keeps contacts for shapes whose bounding boxes merely overlap, so
            // existing is not yet touching.
            if (!contact->IsTouching()) continue;
            Collider* ca = ContactBuffer::ColliderOf(contact->GetFixtureA());
            Collider* cb = ContactBuffer::ColliderOf(contact->GetFixtureB());
            // The edge list covers the whole body, including other colliders' shapes, and Box2D
            // may name the two in either order. With several touching shapes the first contact
            // found is returned.
            if ((ca == own && cb == other) || (ca == other && cb == own)) return contact;
        }
    return nullptr;
}

// Changes whenever the object's components do: removals shift or shorten the list, and an
// added component comes last with an id never used before (its address may be a freed one's).
std::uint64_t Fingerprint(const SceneObject& object) {
    const auto& components = object.components();
    std::uint64_t h = 1469598103934665603ull ^ components.size();
    for (auto& c : components) h = (h ^ reinterpret_cast<std::uintptr_t>(c.get())) * 1099511628211ull;
    if (!components.empty())
        h = (h ^ static_cast<std::uint64_t>(components.back()->GetInstanceID())) * 1099511628211ull;
    return h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reports from the step

bool ContactBuffer::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    return Admits(fixtureA->GetFilterData(), ColliderOf(fixtureA), fixtureB->GetFilterData(),
                  ColliderOf(fixtureB));
}

bool ContactBuffer::ShouldMeet(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) {
    return Admits(a.filter, a.collider, b.filter, b.collider);
}

// Both sides have to accept each other: category 2 with mask 4 against category 4 with mask 1 is
// refused, since 2 & 1 is 0 although 4 & 4 is not.
bool ContactBuffer::Admits(const b2Filter& fa, Collider* a, const b2Filter& fb, Collider* b) const {
    // The shapes' filter bits first: they answer most pairs without reaching the colliders.
    if ((fa.categoryBits & fb.maskBits) == 0 || (fb.categoryBits & fa.maskBits) == 0) return false;
    if (!a || !b || a == b) return false;
    // A trigger carrier and its body's own shapes belong to one body.
    if (a->attachedRigidbody() && a->attachedRigidbody() == b->attachedRigidbody()) return false;
    // A trigger's carrier is dynamic to Box2D even when its owner is static, so Box2D would let
    // such a pair through by itself.
    if (IsStaticOwner(a) && IsStaticOwner(b)) return false;
    return _world.LayersCollide(a->_layer, b->_layer);
}

int ContactBuffer::FindPair(Collider* a, Collider* b, bool trigger) const {
    // Both colliders list the pair; search the shorter list (a ground touches many).
    if (b->_pairs.size() < a->_pairs.size()) std::swap(a, b);
    InstanceId other = b->GetInstanceID();
    for (int id : a->_pairs) {
        const Pair& p = _pairs[id];
        // The kind is part of the key: after a collider switches to trigger, its ending solid pair
        // and its new trigger pair can exist side by side.
        if (p.live && p.trigger == trigger && (p.idA == other || p.idB == other)) return id;
    }
    return -1;
}

int ContactBuffer::NewPair(Collider* a, Collider* b, bool trigger) {
    int id;
    if (!_free.empty()) {
        // Ids of freed pairs are used again, so the whole slot is reset below before it gets its
        // new colliders.
        id = _free.back();
        _free.pop_back();
    } else {
        id = static_cast<int>(_pairs.size());
        _pairs.emplace_back();
    }
    Pair& p = _pairs[id];
    p = Pair{};
    p.a = a;
    p.b = b;
    p.idA = a->GetInstanceID();
    p.idB = b->GetInstanceID();
    p.trigger = trigger;
    p.live = true;
    a->_pairs.push_back(id);
    b->_pairs.push_back(id);
    return id;
}

void ContactBuffer::FreePair(int id) {
    Pair& p = _pairs[id];
    // A destroyed collider took its list along, so only the living side has an entry to remove.
    if (Collider* a = p.a.get()) std::erase(a->_pairs, id);
    if (Collider* b = p.b.get()) std::erase(b->_pairs, id);
    if (p.activeIndex >= 0) {
        // The last active id fills the gap, so nothing else shifts: with {4, 7, 9}, freeing 4
        // gives {9, 7} and pair 9 gets index 0. If the pair is itself last, it is written onto
        // itself and then popped.
        int last = _active.back();
        _active[p.activeIndex] = last;
        _pairs[last].activeIndex = p.activeIndex;
        _active.pop_back();
    }
    p.live = false;
    p.touched = false;
    p.activeIndex = -1;
    p.a.Reset();
    p.b.Reset();
    _free.push_back(id);
}

void ContactBuffer::Touch(int id) {
    Pair& p = _pairs[id];
    // The flag keeps a pair from being queued twice, however often it changes before its turn.
    if (p.touched) return;
    p.touched = true;
    _touched.push_back(id);
}

void ContactBuffer::Capture(Pair& pair, b2Contact* contact, bool swapped) {
    b2WorldManifold manifold;
    // Enter is sent only after the step, when the solver may have changed the velocities, so
    // points and velocities are copied while the contact begins.
    contact->GetWorldManifold(&manifold);
    int count = contact->GetManifold()->pointCount;
    pair.pointCount = count;
    // Box2D's normal points from fixture A to fixture B; the pair keeps it from a to b.
    b2Vec2 normal = swapped ? -manifold.normal : manifold.normal;
    pair.normal = ToVector(normal);
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    for (int i = 0; i < count; ++i) {
        pair.points[i] = ToVector(manifold.points[i]);
        pair.separations[i] = manifold.separations[i];
        pair.velocityA[i] = OwnerVelocityAt(a, manifold.points[i], _world.stepVelocityOffset());
        pair.velocityB[i] = OwnerVelocityAt(b, manifold.points[i], _world.stepVelocityOffset());
    }
}

void ContactBuffer::BeginContact(b2Contact* contact) {
    Begin(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), IsSensorContact(contact),
          contact);
}

void ContactBuffer::EndContact(b2Contact* contact) {
    End(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), IsSensorContact(contact));
}

void ContactBuffer::BeginTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) {
    Begin(a.collider, b.collider, true, nullptr);  // areas are all triggers
}

void ContactBuffer::EndTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) {
    End(a.collider, b.collider, true);
}

void ContactBuffer::Begin(Collider* first, Collider* second, bool trigger, b2Contact* contact) {
    if (!first || !second) return;
    // The collider with the smaller instance id becomes a, whichever one Box2D names first, so a
    // pair's sides do not depend on the report. Capture gets the swap to turn the normal.
    bool swapped = second->GetInstanceID() < first->GetInstanceID();
    Collider* a = swapped ? second : first;
    Collider* b = swapped ? first : second;
    // When a capsule's box and one of its circles both touch the ground, two reports arrive but
    // find one pair, whose count becomes 2; listeners hear a single Enter.
    int id = FindPair(a, b, trigger);
    if (id < 0) {
        id = NewPair(a, b, trigger);
        // Reports from a trigger world bring a null contact; they always come as triggers, so it
        // is not read.
        if (!trigger) Capture(_pairs[id], contact, swapped);
        Touch(id);
    }
    // A pair that ended and touches again before its calls carries on as if it never ended.
    ++_pairs[id].count;
}

void ContactBuffer::End(Collider* first, Collider* second, bool trigger) {
    if (!first || !second) return;
    Collider* a = second->GetInstanceID() < first->GetInstanceID() ? second : first;
    Collider* b = a == first ? second : first;
    int id = FindPair(a, b, trigger);
    if (id < 0) return;
    Pair& p = _pairs[id];
    // Only the end of the last touching shape queues the pair; going from 2 to 1 changes nothing
    // for listeners.
    if (p.count > 0 && --p.count == 0) {
        // Marks an end caused by a listener, for instance one that changed a shape, so that the
        // Dispatch under way does not send an exit for it yet.
        if (_dispatching) p.endedInDispatch = _dispatchCount;
        Touch(id);
    }
}

// ---------------------------------------------------------------------------------------------
// Calls after the step

void ContactBuffer::Dispatch() {
    ++_dispatchCount;
    const ObjectStore& objects = Engine::Current().objects();
    _listenersVersion = objects.componentsVersion();
    // Whatever listeners touch from here on lands in the other list and waits for the next
    // Dispatch, so the list being walked does not change.
    std::swap(_touched, _processing);
    _dispatching = true;
    for (int id : _processing) {
        Pair* p = &_pairs[id];
        // A queued id may belong to a pair freed since, or appear twice after its slot was used
        // again; the touched flag makes it count once.
        if (!p->touched || !p->live) continue;
        p->touched = false;
        if (p->count == 0 && p->endedInDispatch == _dispatchCount) {
            Touch(id);  // decided after the next step, when the rebuilt shape has met again
            continue;
        }
        if (!p->began) {
            p->began = true;
            // If a collider was gone before its Enter could be sent, neither side hears of the
            // pair, now or later.
            p->silent = !p->a || !p->b;
            // Read before the calls, because a listener may end the pair during Enter; that exit
            // is then left to a later Dispatch.
            int countBefore = p->count;
            if (!p->silent) Send(id, Call::Enter);
            // The listeners may have caused new pairs and so made _pairs grow, which is why the
            // pointer is fetched again.
            p = &_pairs[id];
            if (countBefore == 0) {
                // Began and ended within the step.
                if (!p->silent) Send(id, Call::Exit);
                FreePair(id);
            } else {
                // Keeps the loop below from sending Stay in the same Dispatch as Enter.
                p->enteredAt = _dispatchCount;
                p->activeIndex = static_cast<int>(_active.size());
                _active.push_back(id);
            }
        } else if (p->count == 0) {
            // Reached only if the pair is still apart. One that ended and met again has a count
            // above zero and gets neither exit nor enter.
            if (!p->silent) Send(id, Call::Exit);
            FreePair(id);
        }
    }
    _processing.clear();

    // Stay calls; a pair that ends during them gets its exit after the next step.
    for (size_t i = 0; i < _active.size(); ++i) {
        int id = _active[i];
        const Pair& p = _pairs[id];
        if (p.silent || p.count == 0 || p.enteredAt == _dispatchCount) continue;
        const std::uint64_t version = objects.componentsVersion();
        if (p.quietAt == version) continue;
        // Neither side has a listener for Stay, so the pair is skipped until the components
        // version changes.
        if (!Send(id, Call::Stay)) _pairs[id].quietAt = version;
    }
    _dispatching = false;
}

bool ContactBuffer::Send(int id, Call call) {
    // Both sides are called before the results are joined; a direct || would leave out side B
    // whenever side A had listeners.
    bool heardA = SendSide(id, true, call);
    bool heardB = SendSide(id, false, call);
    return heardA || heardB;
}

void ContactBuffer::Refresh(detail::ListenerCache& cache, SceneObject& object) {
    // Components are added or removed rarely: no change anywhere since the last look, no check.
    if (cache.checkedAt == _listenersVersion) return;
    cache.checkedAt = _listenersVersion;
    std::uint64_t print = Fingerprint(object);
    // The version covers all objects, so it also moves when some other object changes; an equal
    // fingerprint means this object's entries still hold.
    if (print == cache.fingerprint) return;
    cache.fingerprint = print;
    cache.entries.clear();
    cache.stayCount = 0;
    for (auto& c : object.components())
        if (auto* listener = TypeCast<ContactListener>(c.get())) {
            // The answer is kept with the entry, so a listener that later answers differently is
            // not noticed until its object's components change.
            const bool stay = listener->hearsStay();
            cache.entries.push_back({Ref<Component>(c.get()), listener, stay});
            cache.stayCount += stay;
        }
}

bool ContactBuffer::HasListeners(Collider* own, Call call) {
    auto heard = [call](const detail::ListenerCache& cache) {
        // Stay calls go out again after each step, so they need listeners that asked for them; for
        // enter and exit any listener will do.
        return call == Call::Stay ? cache.stayCount > 0 : !cache.entries.empty();
    };
    Refresh(own->_listeners, *own->sceneObject());
    if (heard(own->_listeners)) return true;
    Rigidbody* body = own->attachedRigidbody();
    // With the body on the collider's own object, the one cache already covers both.
    if (!body || body->sceneObject() == own->sceneObject()) return false;
    Refresh(body->_listeners, *body->sceneObject());
    return heard(body->_listeners);
}

template <class F>
void ContactBuffer::ForEachListener(Collider* own, bool stay, F&& call) {
    // The caches live in the collider and its body: stop as soon as either is gone.
    Ref<Collider> ownRef(own);
    Rigidbody* body = own->attachedRigidbody();
    Ref<Rigidbody> bodyRef(body);
    // A collider on its body's own object gets one round, so its listeners are not called twice.
    bool bodyElsewhere = body && body->sceneObject() != own->sceneObject();
    for (int round = 0; round < (bodyElsewhere ? 2 : 1); ++round) {
        if (!ownRef || (round == 1 && !bodyRef)) return;
        // HasListeners has refreshed both caches for this dispatch.
        detail::ListenerCache& cache = round == 0 ? own->_listeners : body->_listeners;
        // HasListeners returns early when the collider's own object has listeners, so the body's
        // cache may not have been checked yet.
        if (round == 1) Refresh(cache, *body->sceneObject());
        for (size_t i = 0; i < cache.entries.size(); ++i) {
            if (stay && !cache.entries[i].stay) continue;
            Component* component = cache.entries[i].component.get();
            // An entry can outlive its component or stay listed while the component is disabled,
            // so both are checked right before the call, and before the raw listener pointer is
            // used.
            if (!component || !component->isActiveAndEnabled()) continue;
            ContactListener* listener = cache.entries[i].listener;
            // An exception is held here so that the remaining listeners still get their calls.
            try {
                call(*listener);
            } catch (const std::exception& ex) {
                Failed("contact call", component, ex.what());
            } catch (...) {
                Failed("contact call", component, "unknown error");
            }
            // The call may have destroyed the collider or body, and the cache being walked along
            // with it.
            if (!ownRef || (round == 1 && !bodyRef)) return;
        }
    }
}

bool ContactBuffer::FillCollision(const Pair& p, bool sideA, Call call, Collision& out) const {
    Collider* own = sideA ? p.a.get() : p.b.get();
    Collider* other = sideA ? p.b.get() : p.a.get();
    out._ownCollider = own;
    out._ownRigidbody = own->attachedRigidbody();
    out._collider = other;
    out._rigidbody = other ? other->attachedRigidbody() : nullptr;
    out._sceneObject = other ? other->sceneObject() : nullptr;
    out._contactCount = 0;
    const b2Vec2 frame = _world.stepVelocityOffset();
    if (call == Call::Exit) {
        // The touch is over and has no points left, so the velocities of the two bodies as wholes
        // are compared.
        out._relativeVelocity = OwnerVelocity(other, frame) - OwnerVelocity(own, frame);
        return true;
    }
    float sign = sideA ? -1.0f : 1.0f;  // the pair's normal points from a to b
    if (call == Call::Enter) {
        out._contactCount = p.pointCount;
        for (int i = 0; i < p.pointCount; ++i) {
            ContactPoint& c = out._contacts[i];
            c.point = p.points[i];
            // With a below b the pair's normal is (0, 1); a receives (0, -1), pointing from b
            // towards itself, and b receives (0, 1).
            c.normal = p.normal * sign;
            c.relativeVelocity = sideA ? p.velocityB[i] - p.velocityA[i] : p.velocityA[i] - p.velocityB[i];
            c.separation = p.separations[i];
        }
    } else if (b2Contact* contact = FindTouch(own, other)) {
        // Stay: the current touch. Box2D's normal points from its fixture A to B.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        float toOwn = ColliderOf(contact->GetFixtureA()) == other ? 1.0f : -1.0f;
        out._contactCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < out._contactCount; ++i) {
            ContactPoint& c = out._contacts[i];
            c.point = ToVector(manifold.points[i]);
            c.normal = ToVector(manifold.normal) * toOwn;
            c.relativeVelocity = OwnerVelocityAt(other, manifold.points[i], frame) -
                                 OwnerVelocityAt(own, manifold.points[i], frame);
            c.separation = manifold.separations[i];
        }
    }
    // Without points, as when Stay finds no touching contact, the bodies' own velocities stand in.
    out._relativeVelocity = out._contactCount > 0 ? out._contacts[0].relativeVelocity
                                                  : OwnerVelocity(other, frame) - OwnerVelocity(own, frame);
    return true;
}

bool ContactBuffer::SendSide(int id, bool sideA, Call call) {
    const Pair& p = _pairs[id];
    Collider* own = sideA ? p.a.get() : p.b.get();
    if (!own || !HasListeners(own, call)) return false;
    Collider* other = sideA ? p.b.get() : p.a.get();
    // Once the other collider is destroyed, only Exit is still sent, with null for it. Returning
    // true keeps the pair from being marked quiet.
    if (!other && call != Call::Exit) return true;
    if (p.trigger) {
        // One listener may destroy the other collider; through the Ref the next ones get null
        // instead of a dangling pointer.
        Ref<Collider> otherRef(other);
        ForEachListener(own, call == Call::Stay, [&](ContactListener& l) {
            Collider* o = otherRef.get();
            if (call == Call::Enter)
                l.OnTriggerEnter(o);
            else if (call == Call::Stay)
                l.OnTriggerStay(o);
            else
                l.OnTriggerExit(o);
        });
        return true;
    }
    Collision collision;
    bool filled = false;
    ForEachListener(own, call == Call::Stay, [&](ContactListener& l) {
        // Filled at the first listener actually called, then shared by the rest of this side. The
        // pair is looked up by id, not through p, as _pairs may have grown.
        if (!filled) filled = FillCollision(_pairs[id], sideA, call, collision);
        if (call == Call::Enter)
            l.OnCollisionEnter(collision);
        else if (call == Call::Stay)
            l.OnCollisionStay(collision);
        else
            l.OnCollisionExit(collision);
    });
    return true;
}

void ContactBuffer::Failed(const char* what, Component* component, const char* error) {
    // Each component is reported once only, so one that throws at every Stay does not flood the
    // log.
    if (!_failed.insert(component->GetInstanceID()).second) return;
    log.Error("{} on '{}' failed in a {}: {}", component->TypeName(), component->sceneObject()->name(), what,
              error);
}

}  // namespace engine
