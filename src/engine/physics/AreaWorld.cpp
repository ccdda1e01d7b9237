/*
 * Moves carriers by their velocities and reports when shapes on different carriers begin or stop
 * overlapping. Each step first tests the known contacts at the current poses, then moves the awake
 * carriers, feeds their swept boxes to the broad phase and takes new candidate pairs from it,
 * which wait for the next step's test. A contact hangs in the world's list and in those of both
 * its carriers, and must leave all three before either shape is deleted. While contacts are tested
 * and carriers moved, a lock turns calls that create, destroy, enable or place things into no-ops.
 */
#include "engine/physics/AreaWorld.h"

#include <box2d/b2_common.h>
#include <box2d/b2_draw.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/physics/FrameVelocity.h"

namespace engine {
namespace {

// Box2D's contact factory: the pairs of shape types it has a contact for, in its order (the
// other order is the same contact with the shapes swapped).
bool Registered(b2Shape::Type first, b2Shape::Type second) {
    using T = b2Shape::Type;
    // Only one order of a mixed pair is listed: polygon with circle is here, circle with polygon
    // is not, and AddPair swaps the latter. Two edges match in neither order and so never meet.
    return (first == T::e_circle && second == T::e_circle) ||
           (first == T::e_polygon && (second == T::e_circle || second == T::e_polygon)) ||
           ((first == T::e_edge || first == T::e_chain) && (second == T::e_circle || second == T::e_polygon));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Carriers

void AreaBody::SetAwake(bool flag) {
    awake = flag;
    // The sleep clock restarts even when the carrier was awake already, so each waking call buys
    // it the full time again.
    sleepTime = 0;
    if (!flag) {
        v.SetZero();
        w = 0;
    }
}

void AreaBody::SetLinearVelocity(const b2Vec2& velocity) {
    // A zero velocity doesn't wake a sleeping carrier; any other must, since Solve passes sleeping
    // ones over.
    if (b2Dot(velocity, velocity) > 0.0f) SetAwake(true);
    v = velocity;
}

void AreaBody::SetAngularVelocity(float omega) {
    if (omega * omega > 0.0f) SetAwake(true);
    w = omega;
}

void AreaBody::SetTransform(const b2Vec2& position, float angle) {
    if (world->_locked) return;
    xf.q.Set(angle);
    xf.p = position;
    c = b2Mul(xf, b2Vec2_zero);
    a = angle;
    c0 = c;
    a0 = angle;
    // The same pose twice means no sweep and no displacement: a placed carrier jumps and touches
    // nothing on the way. A disabled one has no proxies, so only its pose changes.
    for (AreaFixture* f = fixtures; f; f = f->next) world->Synchronize(f, xf, xf);
    // Makes the next Step look for pairs before it tests contacts, so a touch at the new place is
    // reported in that step.
    world->_newContacts = true;
}

void AreaBody::SetEnabled(bool flag) {
    if (world->_locked || flag == enabled) return;
    enabled = flag;
    if (flag) {
        for (AreaFixture* f = fixtures; f; f = f->next) world->CreateProxies(f);
        world->_newContacts = true;
        return;
    }
    for (AreaFixture* f = fixtures; f; f = f->next) world->DestroyProxies(f);
    for (AreaContactEdge* edge = contacts; edge;) {
        AreaContactEdge* gone = edge;
        // Step on before Destroy, which unlinks this edge and hands its contact back for reuse.
        edge = edge->next;
        world->Destroy(gone->contact);
    }
    contacts = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bodies and shapes

AreaWorld::~AreaWorld() {
    // No end reports are sent here. The contacts themselves belong to _contactStore and are freed
    // with it.
    for (Body* b = _bodies; b;) {
        for (Fixture* f = b->fixtures; f;) {
            Fixture* next = f->next;
            delete f;
            f = next;
        }
        Body* next = b->next;
        delete b;
        b = next;
    }
}

AreaWorld::Body* AreaWorld::CreateBody(const b2Vec2& position, float angle, bool allowSleep, bool enabled) {
    if (_locked) return nullptr;
    auto* b = new Body;
    b->world = this;
    b->xf.p = position;
    b->xf.q.Set(angle);
    b->c0 = b->c = b->xf.p;
    b->a0 = b->a = angle;
    b->allowSleep = allowSleep;
    b->enabled = enabled;
    b->next = _bodies;
    if (_bodies) _bodies->prev = b;
    _bodies = b;
    ++_bodyCount;
    return b;
}

void AreaWorld::DestroyBody(Body* b) {
    if (_locked) return;
    // Contacts go first, while the shapes still exist: Destroy follows their body pointers and
    // passes them to the listener.
    for (ContactEdge* edge = b->contacts; edge;) {
        ContactEdge* gone = edge;
        edge = edge->next;
        Destroy(gone->contact);
    }
    b->contacts = nullptr;
    for (Fixture* f = b->fixtures; f;) {
        Fixture* next = f->next;
        DestroyProxies(f);
        delete f;
        f = next;
    }
    if (b->prev) b->prev->next = b->next;
    if (b->next) b->next->prev = b->prev;
    if (b == _bodies) _bodies = b->next;
    --_bodyCount;
    delete b;
}

AreaWorld::Fixture* AreaWorld::CreateFixture(Body* body, const b2Shape& shape, const b2Filter& filter,
                                             Collider* collider) {
    if (_locked) return nullptr;
    auto* f = new Fixture;
    f->body = body;
    f->collider = collider;
    f->filter = filter;
    // The shape is copied into the fixture's own storage and `shape` points there, so a fixture
    // must stay at its address. Whatever is neither circle nor polygon is taken for an edge.
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            f->shape = &f->storage.emplace<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
            break;
        case b2Shape::e_polygon:
            f->shape = &f->storage.emplace<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
            break;
        default:
            f->shape = &f->storage.emplace<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
            break;
    }
    // A disabled carrier keeps the shape without a proxy; SetEnabled(true) makes it later from the
    // pose of that time.
    if (body->enabled) CreateProxies(f);
    f->next = body->fixtures;
    body->fixtures = f;
    _newContacts = true;
    return f;
}

void AreaWorld::DestroyFixture(Fixture* fixture) {
    if (_locked) return;
    Body* b = fixture->body;
    // Walking the links rather than the fixtures lets the first one be removed like any other,
    // with no case of its own.
    for (Fixture** node = &b->fixtures; *node; node = &(*node)->next)
        if (*node == fixture) {
            *node = fixture->next;
            break;
        }
    for (ContactEdge* edge = b->contacts; edge;) {
        Contact* contact = edge->contact;
        edge = edge->next;
        if (contact->fixtureA == fixture || contact->fixtureB == fixture) Destroy(contact);
    }
    if (b->enabled) DestroyProxies(fixture);
    delete fixture;
    // Box2D puts the centre where the carrier stands again (its mass is reset).
    const b2Vec2 oldCenter = b->c;
    b->c0 = b->c = b2Mul(b->xf, b2Vec2_zero);
    b->v += b2Cross(b->w, b->c - oldCenter);
}

void AreaWorld::SetFilter(Fixture* fixture, const b2Filter& filter) {
    fixture->filter = filter;
    // Existing contacts are only marked here; Collide asks the listener about them in the next
    // step and drops those refused.
    for (ContactEdge* edge = fixture->body->contacts; edge; edge = edge->next)
        if (edge->contact->fixtureA == fixture || edge->contact->fixtureB == fixture)
            edge->contact->refilter = true;
    // Touching the proxy makes the broad phase offer its pairs again, so ones the old filter kept
    // apart can now get a contact.
    for (int i = 0; i < fixture->proxyCount; ++i) _broadPhase.TouchProxy(fixture->proxy.proxyId);
}

void AreaWorld::CreateProxies(Fixture* f) {
    f->proxyCount = f->shape->GetChildCount();
    for (int i = 0; i < f->proxyCount; ++i) {
        Proxy& proxy = f->proxy;
        f->shape->ComputeAABB(&proxy.aabb, f->body->xf, i);
        // The broad phase keeps this address and gives it back to AddPair and the queries, so the
        // proxy must not move until DestroyProxy.
        proxy.proxyId = _broadPhase.CreateProxy(proxy.aabb, &proxy);
        proxy.fixture = f;
        proxy.childIndex = i;
    }
}

void AreaWorld::DestroyProxies(Fixture* f) {
    for (int i = 0; i < f->proxyCount; ++i) {
        _broadPhase.DestroyProxy(f->proxy.proxyId);
        f->proxy.proxyId = b2BroadPhase::e_nullProxy;
    }
    f->proxyCount = 0;
}

void AreaWorld::Synchronize(Fixture* f, const b2Transform& xf1, const b2Transform& xf2) {
    for (int i = 0; i < f->proxyCount; ++i) {
        Proxy& proxy = f->proxy;
        // A box around the swept shape, moved ahead by its travel.
        b2AABB aabb1, aabb2;
        f->shape->ComputeAABB(&aabb1, xf1, proxy.childIndex);
        f->shape->ComputeAABB(&aabb2, xf2, proxy.childIndex);
        // A circle of radius 0.5 going from x = 0 to x = 2 has boxes -0.5 to 0.5 and 1.5 to 2.5;
        // the joined box runs from -0.5 to 2.5 and the displacement is 2.
        proxy.aabb.Combine(aabb1, aabb2);
        const b2Vec2 displacement = aabb2.GetCenter() - aabb1.GetCenter();
        _broadPhase.MoveProxy(proxy.proxyId, proxy.aabb, displacement);
    }
}

// ---------------------------------------------------------------------------------------------
// Touches

AreaWorld::Contact* AreaWorld::NewContact() {
    // Contacts are reused rather than freed: the store owns them until the world ends, and the
    // free list holds those not in use.
    if (_freeContacts.empty()) {
        _contactStore.push_back(std::make_unique<Contact>());
        return _contactStore.back().get();
    }
    Contact* c = _freeContacts.back();
    _freeContacts.pop_back();
    *c = Contact{};
    return c;
}

// The broad phase calls this from UpdatePairs for each pair of overlapping boxes, including pairs
// that have a contact already.
void AreaWorld::AddPair(void* proxyA, void* proxyB) {
    Fixture* fixtureA = static_cast<Proxy*>(proxyA)->fixture;
    Fixture* fixtureB = static_cast<Proxy*>(proxyB)->fixture;
    Body* bodyA = fixtureA->body;
    Body* bodyB = fixtureB->body;
    if (bodyA == bodyB) return;
    for (ContactEdge* edge = bodyB->contacts; edge; edge = edge->next)
        if (edge->other == bodyA) {
            const Fixture* fA = edge->contact->fixtureA;
            const Fixture* fB = edge->contact->fixtureB;
            // Either order counts as the same pair, because the fixtures may have been swapped
            // when the contact was made.
            if ((fA == fixtureA && fB == fixtureB) || (fA == fixtureB && fB == fixtureA)) return;
        }
    if (!_listener.ShouldMeet(*fixtureA, *fixtureB)) return;
    const b2Shape::Type typeA = fixtureA->shape->GetType();
    const b2Shape::Type typeB = fixtureB->shape->GetType();
    if (!Registered(typeA, typeB)) {
        if (!Registered(typeB, typeA)) return;
        std::swap(fixtureA, fixtureB);
    }
    // Read again after the possible swap; otherwise each node would be hung on the other carrier's
    // list.
    bodyA = fixtureA->body;
    bodyB = fixtureB->body;

    Contact* c = NewContact();
    c->fixtureA = fixtureA;
    c->fixtureB = fixtureB;
    c->next = _contactList;
    if (_contactList) _contactList->prev = c;
    _contactList = c;
    // nodeA hangs in bodyA's list but names bodyB, the carrier at the far end; nodeB is the mirror
    // image.
    c->nodeA = {bodyB, c, nullptr, bodyA->contacts};
    if (bodyA->contacts) bodyA->contacts->prev = &c->nodeA;
    bodyA->contacts = &c->nodeA;
    c->nodeB = {bodyA, c, nullptr, bodyB->contacts};
    if (bodyB->contacts) bodyB->contacts->prev = &c->nodeB;
    bodyB->contacts = &c->nodeB;
    ++_contactCount;
}

void AreaWorld::Destroy(Contact* c) {
    // The end report goes out before anything is unlinked, and only for a pair whose begin was
    // reported.
    if (c->touching) _listener.EndTouch(*c->fixtureA, *c->fixtureB);
    if (c->prev) c->prev->next = c->next;
    if (c->next) c->next->prev = c->prev;
    if (c == _contactList) _contactList = c->next;
    Body* bodyA = c->fixtureA->body;
    Body* bodyB = c->fixtureB->body;
    if (c->nodeA.prev) c->nodeA.prev->next = c->nodeA.next;
    if (c->nodeA.next) c->nodeA.next->prev = c->nodeA.prev;
    if (&c->nodeA == bodyA->contacts) bodyA->contacts = c->nodeA.next;
    if (c->nodeB.prev) c->nodeB.prev->next = c->nodeB.next;
    if (c->nodeB.next) c->nodeB.next->prev = c->nodeB.prev;
    if (&c->nodeB == bodyB->contacts) bodyB->contacts = c->nodeB.next;
    // The fields are cleared only when NewContact hands it out again, so a caller must have read
    // `next` before coming here.
    _freeContacts.push_back(c);
    --_contactCount;
}

void AreaWorld::Collide() {
    for (Contact* c = _contactList; c;) {
        Fixture* fixtureA = c->fixtureA;
        Fixture* fixtureB = c->fixtureB;
        // Handled before the sleep check, so a new filter can part two sleeping carriers as well.
        if (c->refilter) {
            if (!_listener.ShouldMeet(*fixtureA, *fixtureB)) {
                Contact* gone = c;
                c = c->next;
                Destroy(gone);
                continue;
            }
            c->refilter = false;
        }
        const Body* bodyA = fixtureA->body;
        const Body* bodyB = fixtureB->body;
        // Neither has moved, so the touch stands as it is: two carriers asleep on each other stay
        // touching without reports.
        if (!bodyA->awake && !bodyB->awake) {
            c = c->next;
            continue;
        }
        // These are the broad phase's enlarged boxes, so a contact can outlive its touch for a
        // while and begin again without being rebuilt.
        if (!_broadPhase.TestOverlap(fixtureA->proxy.proxyId, fixtureB->proxy.proxyId)) {
            Contact* gone = c;
            c = c->next;
            Destroy(gone);
            continue;
        }
        const bool was = c->touching;
        // The new state is stored before the listener is told, and only a change is reported.
        c->touching = b2TestOverlap(fixtureA->shape, 0, fixtureB->shape, 0, bodyA->xf, bodyB->xf);
        if (!was && c->touching) _listener.BeginTouch(*fixtureA, *fixtureB);
        if (was && !c->touching) _listener.EndTouch(*fixtureA, *fixtureB);
        c = c->next;
    }
}

// ---------------------------------------------------------------------------------------------
// The step

b2Vec2 AreaWorld::ChooseVelocity() {
    // The moving frame's choice over every enabled carrier, asleep or not.
    const size_t half = static_cast<size_t>(_bodyCount);
    // The x values fill the first half and the y values the second, each sized for every carrier.
    // With five carriers, three of them enabled, x takes places 0 to 2 and y 5 to 7.
    _medianScratch.resize(2 * half);
    float* xs = _medianScratch.data();
    float* ys = xs + half;
    size_t n = 0;
    for (Body* b = _bodies; b; b = b->next)
        if (b->enabled) {
            xs[n] = b->v.x;
            ys[n] = b->v.y;
            ++n;
        }
    return detail::FrameVelocity(xs, ys, n);
}

void AreaWorld::ShiftOrigin(const b2Vec2& newOrigin) {
    for (Body* b = _bodies; b; b = b->next) {
        b->xf.p -= newOrigin;
        b->c0 -= newOrigin;
        b->c -= newOrigin;
    }
    // The tree's boxes shift along with the poses, so no proxy has to be moved for it.
    _broadPhase.ShiftOrigin(newOrigin);
}

void AreaWorld::Solve(float h) {
    // Each carrier is an island of its own: sensors join none.
    constexpr float kLinearSleep = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float kAngularSleep = b2_angularSleepTolerance * b2_angularSleepTolerance;
    // The flag marks who was moved in this step; `awake` can't tell the second loop that, since a
    // carrier may fall asleep in the first.
    for (Body* b = _bodies; b; b = b->next) b->inIsland = false;
    for (Body* b = _bodies; b; b = b->next) {
        if (!b->awake || !b->enabled) continue;
        b->inIsland = true;
        b2Vec2 c = b->c;
        float a = b->a;
        b2Vec2 v = b->v;
        float w = b->w;
        b->c0 = b->c;
        b->a0 = b->a;
        b->q0 = b->xf.q;  // the turn of a0, kept rather than worked out again
        // No gravity, force, torque or drag: Box2D adds zero sums, which leave the velocity as
        // it is but for the sign of a zero; added here too, so that even that stays the same.
        v += h * (0.0f * b2Vec2_zero + b2Vec2_zero);
        w += h * 0.0f * 0.0f;
        const b2Vec2 translation = h * v;
        // Caps the travel of one step by scaling the velocity itself: with a limit of 2, a travel
        // of 4 halves v for good.
        if (b2Dot(translation, translation) > b2_maxTranslationSquared)
            v *= b2_maxTranslation / translation.Length();
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        c += h * v;
        a += h * w;
        b->c = c;
        b->a = a;
        b->v = v;
        b->w = w;
        // The sine and cosine are worked out again only when the angle changed. Comparing bits
        // tells 0 from -0, which != would take as equal though their sines differ in sign.
        if (std::bit_cast<std::uint32_t>(b->a) != std::bit_cast<std::uint32_t>(b->a0)) b->xf.q.Set(b->a);
        b->xf.p = b->c - b2Mul(b->xf.q, b2Vec2_zero);
        if (!b->allowSleep || b->w * b->w > kAngularSleep || b2Dot(b->v, b->v) > kLinearSleep) {
            b->sleepTime = 0;
        } else {
            // Quiet time adds up over steps and one fast step clears it. With h at 0.125 and a
            // limit of 0.5, the carrier sleeps on the fourth quiet step.
            b->sleepTime += h;
            if (b->sleepTime >= b2_timeToSleep) b->SetAwake(false);
        }
    }
    for (Body* b = _bodies; b; b = b->next) {
        if (!b->inIsland) continue;
        if (b->awake) {
            b2Transform xf1;
            xf1.q = b->q0;
            xf1.p = b->c0 - b2Mul(xf1.q, b2Vec2_zero);
            for (Fixture* f = b->fixtures; f; f = f->next) Synchronize(f, xf1, b->xf);
        } else {
            // It fell asleep in this step but still moved, so its box must follow; the sweep is
            // left out.
            for (Fixture* f = b->fixtures; f; f = f->next) Synchronize(f, b->xf, b->xf);
        }
    }
    // Calls back into AddPair while the world is locked. Contacts made here are first tested by
    // the next step's Collide.
    _broadPhase.UpdatePairs(this);
}

void AreaWorld::Step(float h, bool movingFrame) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (_bodyCount == 0 || !(h > 0)) return;
    // Resting areas count: a crowd moving among many still areas is not framed.
    const b2Vec2 u = movingFrame ? ChooseVelocity() : b2Vec2_zero;
    const bool framed = u != b2Vec2_zero;
    if (framed) {
        _held.clear();
        for (Body* b = _bodies; b; b = b->next) {
            if (!b->enabled) {
                _held.push_back({b, b->xf.p, b->a});  // put back after the origin's shift
                continue;
            }
            // A sleeping carrier has no velocity, so it gets -u and wakes. It has to: the shift at
            // the end moves it by h * u, and only its own travel cancels that.
            b->SetLinearVelocity(b->v - u);
        }
    }
    // Done before Collide so that shapes added, placed or enabled since the last step can touch in
    // this one.
    if (_newContacts) {
        _broadPhase.UpdatePairs(this);
        _newContacts = false;
    }
    _locked = true;
    Collide();
    Solve(h);
    _locked = false;
    if (!framed) return;
    // With u = (10, 0) and h = 0.1, a carrier of velocity (12, 0) moves 0.2 in the frame; the
    // shift adds 1, giving the 1.2 it would have travelled without one.
    ShiftOrigin(-h * u);
    // Disabled carriers didn't move in the frame but were shifted with the rest. Their exact old
    // pose is restored rather than subtracted back, which could round; the lock must be off for
    // SetTransform to act.
    for (const HeldPose& pose : _held)
        if (pose.body->xf.p != pose.position || pose.body->a != pose.angle)
            pose.body->SetTransform(pose.position, pose.angle);
    // A carrier that fell asleep in the frame was only at rest relative to it; adding u back wakes
    // it.
    for (Body* b = _bodies; b; b = b->next)
        if (b->enabled) b->SetLinearVelocity(b->v + u);
}

void AreaWorld::DebugDraw(b2Draw& draw) const {
    if (!(draw.GetFlags() & b2Draw::e_shapeBit)) return;
    for (const Body* b = _bodies; b; b = b->next) {
        // Disabled is tested first, so a carrier that is both disabled and asleep shows the
        // disabled colour.
        const b2Color color = !b->enabled ? b2Color(0.5f, 0.5f, 0.3f)
                              : !b->awake ? b2Color(0.6f, 0.6f, 0.6f)
                                          : b2Color(0.9f, 0.7f, 0.7f);
        const b2Transform& xf = b->xf;
        for (const Fixture* f = b->fixtures; f; f = f->next) {
            if (const auto* circle = std::get_if<b2CircleShape>(&f->storage)) {
                draw.DrawSolidCircle(b2Mul(xf, circle->m_p), circle->m_radius, b2Mul(xf.q, b2Vec2(1, 0)),
                                     color);
            } else if (const auto* edge = std::get_if<b2EdgeShape>(&f->storage)) {
                const b2Vec2 v1 = b2Mul(xf, edge->m_vertex1), v2 = b2Mul(xf, edge->m_vertex2);
                draw.DrawSegment(v1, v2, color);
                // The end points are drawn only for two-sided edges, so a one-sided edge shows as
                // a bare line.
                if (!edge->m_oneSided) {
                    draw.DrawPoint(v1, 4.0f, color);
                    draw.DrawPoint(v2, 4.0f, color);
                }
            } else if (const auto* polygon = std::get_if<b2PolygonShape>(&f->storage)) {
                b2Vec2 vertices[b2_maxPolygonVertices];
                for (int i = 0; i < polygon->m_count; ++i) vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
                draw.DrawSolidPolygon(vertices, polygon->m_count, color);
            }
        }
    }
}

}  // namespace engine
