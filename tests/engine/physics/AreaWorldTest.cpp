// The trigger layers' areas world against Box2D's own: the same carriers, driven the same way,
// stepped once as weightless dynamic bodies through Box2D's step (as the trigger worlds once
// were) and once through AreaWorld. Every begin and end report, its order, the contact list,
// and every carrier's pose, velocity and sleep must be the same, bit for bit.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/AreaWorld.h"
#include "engine/physics/MovingFrame.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A small generator of our own, so that the scene is the same everywhere.
struct Random {
    // The whole state of the generator: equal seeds give equal scenes as long as the calls come in
    // the same order.
    std::uint64_t state;
    std::uint32_t Next() {
        // A linear congruential step that relies on unsigned 64-bit wraparound. The shift by 33
        // keeps the top 31 bits, as the low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    float Uniform(float lo, float hi) {
        // Picks one of 100000 evenly spaced values starting at lo, so Uniform(0, 1) goes from 0 to
        // 0.99999.
        return lo + (hi - lo) * static_cast<float>(Next() % 100000) / 100000.0f;
    }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    // Needs n above 0, as a remainder by zero is undefined; Disturb checks for empty lists before
    // it calls this.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// Filter bits decide most pairs; a pair's sum of ids, when a multiple of seven, is refused.
bool Admit(const b2Filter& fa, int a, const b2Filter& fb, int b) {
    // Each side's category must be in the other's mask. Ids 3 and 4 add up to 7, so that pair is
    // refused even when the bits agree. The answer is the same whichever fixture comes first, so
    // the two worlds may ask in either order.
    if ((fa.categoryBits & fb.maskBits) == 0 || (fb.categoryBits & fa.maskBits) == 0) return false;
    return (a + b) % 7 != 0;
}

std::string Report(const char* what, int a, int b) {
    return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Box2D's side: the reports of a b2World.
struct Box2DSide final : b2ContactListener, b2ContactFilter {
    // Points at Twins' list of reports. It is null until Twins' constructor sets it, which happens
    // before there are bodies to report on.
    std::vector<std::string>* out = nullptr;
    // The id travels in the fixture's user data, set by AddShape. The cast is there to call
    // GetUserData on a const fixture; nothing is written through it.
    static int Id(const b2Fixture* f) {
        return static_cast<int>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return Admit(a->GetFilterData(), Id(a), b->GetFilterData(), Id(b));
    }
    void BeginContact(b2Contact* c) override {
        out->push_back(Report("begin", Id(c->GetFixtureA()), Id(c->GetFixtureB())));
    }
    void EndContact(b2Contact* c) override {
        out->push_back(Report("end", Id(c->GetFixtureA()), Id(c->GetFixtureB())));
    }
};

struct AreaSide final : AreaWorld::Listener {
    std::vector<std::string>* out = nullptr;
    // Ids by fixture address. Every lookup uses at, which throws for an unknown fixture, so
    // AddShape must enter the id before the world asks about it. Entries stay when a fixture is
    // destroyed, and AddShape overwrites one if its address comes round again.
    std::unordered_map<const AreaWorld::Fixture*, int> ids;
    bool ShouldMeet(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override {
        return Admit(a.filter, ids.at(&a), b.filter, ids.at(&b));
    }
    void BeginTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override {
        out->push_back(Report("begin", ids.at(&a), ids.at(&b)));
    }
    void EndTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override {
        out->push_back(Report("end", ids.at(&a), ids.at(&b)));
    }
};

// What a carrier follows: a pose that drifts, turns, stops, and now and then jumps.
struct Owner {
    b2Vec2 position;
    float angle = 0;
    b2Vec2 velocity{0, 0};
    float spin = 0;
    bool on = true;
};

// The carrier's following, as the engine's colliders do it (the same for both kinds of body).
template <class Body>
void Follow(Body* body, const Owner& owner, float inverseStep) {
    if (body->IsEnabled() != owner.on) body->SetEnabled(owner.on);
    const b2Vec2 travel = owner.position - body->GetPosition();
    const float turn = owner.angle - body->GetAngle();
    // More than one unit of travel or half a radian of turn counts as a jump: the body is placed
    // there directly and its velocities cleared, so that it does not sweep across the gap.
    if (travel.LengthSquared() > 1.0f || std::fabs(turn) > 0.5f) {
        body->SetTransform(owner.position, owner.angle);
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->SetAwake(true);
    } else if (travel.x != 0 || travel.y != 0 || turn != 0) {
        // A velocity that covers the distance in exactly one step: 0.1 units of travel at 60 steps
        // a second becomes 6 units per second.
        body->SetLinearVelocity(inverseStep * travel);
        body->SetAngularVelocity(inverseStep * turn);
        body->SetAwake(true);
    } else if (body->GetLinearVelocity() != b2Vec2(0, 0) || body->GetAngularVelocity() != 0) {
        // The body has arrived, so it loses the speed of the last step and would otherwise drift
        // past its owner. It is not woken here, which lets a carrier that may sleep do so.
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

// One carrier as it exists in both worlds. The two shape lists run in parallel: the same index is
// the same shape, so additions and removals must be made to both.
struct Carrier {
    Owner owner;
    bool still = false;  // a static owner's: may sleep
    b2Body* box2d = nullptr;
    AreaWorld::Body* area = nullptr;
    std::vector<b2Fixture*> box2dShapes;
    std::vector<AreaWorld::Fixture*> areaShapes;
};

// Holds a Box2D world and an AreaWorld and makes every change to both in the same order. A caller
// disturbs and steps it, then compares the report lists and calls Compare. It draws each random
// value once and uses it for both sides, so a difference cannot come from the scene itself.
class Twins {
public:
    explicit Twins(bool movingFrame) : _moving(movingFrame), _area(_areaSide) {
        _box2d.SetContinuousPhysics(false);
        // The one object serves as listener and as filter. Both are installed before the first
        // body is created, so that no pair is decided by Box2D's default filter.
        _box2d.SetContactListener(&_box2dSide);
        _box2d.SetContactFilter(&_box2dSide);
        _box2dSide.out = &box2dReports;
        _areaSide.out = &areaReports;
        _frame.Switch(movingFrame, _box2d);
    }

    void AddCarrier(Random& random) {
        Carrier c;
        c.still = random.Chance(0.3f);
        c.owner.position.Set(random.Uniform(-6, 6), random.Uniform(-4, 4));
        c.owner.angle = random.Uniform(-1, 1);
        if (!c.still) c.owner.velocity.Set(random.Uniform(-4, 8), random.Uniform(-6, 3));
        // The body is weightless and may sleep only when its owner is still. Fixed rotation takes
        // away its rotational inertia, but Follow can still turn it through the angular velocity.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.fixedRotation = true;
        def.allowSleep = c.still;
        def.position = c.owner.position;
        def.angle = c.owner.angle;
        c.box2d = _box2d.CreateBody(&def);
        c.area = _area.CreateBody(def.position, def.angle, def.allowSleep, true);
        // The carrier is copied into the list before it gets shapes, so AddShape must work on the
        // stored copy; pointers added to the local one would be lost.
        _carriers.push_back(c);
        const int shapes = 1 + random.Below(2);
        for (int i = 0; i < shapes; ++i) AddShape(_carriers.back(), random);
    }

    void AddShape(Carrier& c, Random& random) {
        b2CircleShape circle;
        b2PolygonShape box;
        b2EdgeShape edge;
        const b2Shape* shape = &circle;
        const int kind = random.Below(3);
        const b2Vec2 at(random.Uniform(-0.3f, 0.3f), random.Uniform(-0.3f, 0.3f));
        if (kind == 0) {
            circle.m_p = at;
            circle.m_radius = random.Uniform(0.1f, 0.6f);
        } else if (kind == 1) {
            box.SetAsBox(random.Uniform(0.1f, 0.5f), random.Uniform(0.1f, 0.8f), at, random.Uniform(-1, 1));
            shape = &box;
        } else {
            // The second point is at least 0.2 above the first, so the edge cannot shrink to zero
            // length.
            edge.SetTwoSided(at, at + b2Vec2(random.Uniform(-1, 1), random.Uniform(0.2f, 1.5f)));
            shape = &edge;
        }
        b2FixtureDef def;
        // Box2D clones the shape when the fixture is made, so pointing at a local variable is
        // enough.
        def.shape = shape;
        def.isSensor = true;
        def.density = 0;
        // Categories are 1, 2 or 4. Most masks take all of them, while 0x3 leaves out 4, so a
        // shape with that mask never meets one of category 4.
        def.filter.categoryBits = static_cast<std::uint16_t>(1u << random.Below(3));
        def.filter.maskBits = static_cast<std::uint16_t>(random.Chance(0.8f) ? 0xFFFF : 0x3);
        const int id = _nextId++;
        def.userData.pointer = static_cast<std::uintptr_t>(id);
        c.box2dShapes.push_back(c.box2d->CreateFixture(&def));
        c.areaShapes.push_back(_area.CreateFixture(c.area, *shape, def.filter, nullptr));
        _areaSide.ids[c.areaShapes.back()] = id;
    }

    // A random change between steps, as game code makes them.
    void Disturb(Random& random) {
        if (_carriers.empty()) return;
        Carrier& c = _carriers[static_cast<size_t>(random.Below(static_cast<int>(_carriers.size())))];
        switch (random.Below(6)) {
            case 0:
                // Changes the owner alone; both bodies are switched by Follow in the next step.
                c.owner.on = !c.owner.on;
                break;
            case 1:
                if (!c.box2dShapes.empty()) {
                    // The index is drawn once and used for both lists, which keeps them parallel
                    // after the erase.
                    const size_t i =
                        static_cast<size_t>(random.Below(static_cast<int>(c.box2dShapes.size())));
                    c.box2d->DestroyFixture(c.box2dShapes[i]);
                    _area.DestroyFixture(c.areaShapes[i]);
                    c.box2dShapes.erase(c.box2dShapes.begin() + static_cast<long>(i));
                    c.areaShapes.erase(c.areaShapes.begin() + static_cast<long>(i));
                }
                break;
            case 2:
                AddShape(c, random);
                break;
            case 3:
                if (!c.box2dShapes.empty()) {
                    b2Filter filter;
                    filter.categoryBits = static_cast<std::uint16_t>(1u << random.Below(3));
                    // 0x5 takes categories 1 and 4 but not 2, so a new filter can end a touch
                    // under way or allow one that was refused.
                    filter.maskBits = static_cast<std::uint16_t>(random.Chance(0.5f) ? 0xFFFF : 0x5);
                    c.box2dShapes.front()->SetFilterData(filter);
                    _area.SetFilter(c.areaShapes.front(), filter);
                }
                break;
            case 4: {
                // A carrier goes with all its shapes.
                for (b2Fixture* f : c.box2dShapes) c.box2d->DestroyFixture(f);
                // Shapes go one by one, in list order, before their bodies. Leaving them to the
                // body's destruction would let each world pick its own order for the end reports.
                for (AreaWorld::Fixture* f : c.areaShapes) _area.DestroyFixture(f);
                _box2d.DestroyBody(c.box2d);
                _area.DestroyBody(c.area);
                // The distance from the start of the list is the carrier's index. The erase moves
                // later carriers down, so c must not be used after it.
                _carriers.erase(_carriers.begin() + (&c - _carriers.data()));
                break;
            }
            default:
                // A jump of more than one unit makes Follow place the body directly; a shorter one
                // is crossed at speed in a single step, so 0.9 units means 54 units per second.
                c.owner.position += b2Vec2(random.Uniform(-3, 3), random.Uniform(-3, 3));  // a jump
                break;
        }
    }

    void Step(Random& random) {
        for (Carrier& c : _carriers) {
            Owner& o = c.owner;
            if (!c.still) {
                if (random.Chance(0.02f)) o.velocity.Set(random.Uniform(-6, 6), random.Uniform(-6, 6));
                if (random.Chance(0.01f)) o.velocity.SetZero();
                if (random.Chance(0.02f)) o.spin = random.Uniform(-3, 3);
                // The owner moves first and the bodies chase it, so after the step they should
                // stand where the owner is now. Still carriers skip this and move only by a jump
                // from Disturb.
                o.position += kStep * o.velocity;
                o.angle += kStep * o.spin;
            }
            Follow(c.box2d, o, 1 / kStep);
            Follow(c.area, o, 1 / kStep);
        }
        // The trigger world's step as it was: Box2D's, with one iteration, in its own frame.
        if (_box2d.GetBodyCount() > 0) {
            // A zero velocity means the world is stepped as it stands. Otherwise Enter and Leave
            // must come as a pair around the step, with the same velocity, or the bodies would be
            // left in the wrong frame.
            const b2Vec2 u = _frame.ChooseVelocity(_box2d, false);
            const bool framed = u != b2Vec2_zero;
            if (framed) _frame.Enter(_box2d, u);
            _box2d.Step(kStep, 1, 1);
            if (framed) _frame.Leave(_box2d, u, kStep);
        }
        // Gets only the flag, not the velocity chosen for Box2D, so AreaWorld has to reach the
        // same result on its own.
        _area.Step(kStep, _moving);
    }

    // Differences in carriers and contacts, empty when none.
    std::string Compare() const {
        // Values are compared with no tolerance, and the first difference found is returned. Poses
        // come first because a wrong pose tends to bring about the others.
        for (const Carrier& c : _carriers) {
            const b2Body* b = c.box2d;
            const AreaWorld::Body* a = c.area;
            if (b->GetPosition() != a->GetPosition() || b->GetAngle() != a->GetAngle())
                return "pose " + std::to_string(b->GetPosition().x) + " / " +
                       std::to_string(a->GetPosition().x);
            if (b->GetLinearVelocity() != a->GetLinearVelocity() ||
                b->GetAngularVelocity() != a->GetAngularVelocity())
                return "velocity";
            if (b->IsAwake() != a->IsAwake()) return "sleep";
            if (b->IsEnabled() != a->IsEnabled()) return "enabled";
            if (!b->IsEnabled()) continue;  // no broad-phase boxes while off
            for (size_t i = 0; i < c.box2dShapes.size(); ++i) {
                // Child 0 is the only one, as circles, boxes and single edges each have one child.
                const b2AABB& box = c.box2dShapes[i]->GetAABB(0);
                const b2AABB& own = c.areaShapes[i]->proxy.aabb;
                if (box.lowerBound != own.lowerBound || box.upperBound != own.upperBound) return "shape box";
            }
        }
        // Contacts whose shapes do not touch yet are listed too, as "near". The lists are compared
        // in order, so the same contacts in another sequence count as a difference.
        std::vector<std::string> box2dContacts, areaContacts;
        for (const b2Contact* k = _box2d.GetContactList(); k; k = k->GetNext())
            box2dContacts.push_back(Report(k->IsTouching() ? "touching" : "near",
                                           Box2DSide::Id(k->GetFixtureA()), Box2DSide::Id(k->GetFixtureB())));
        for (const AreaWorld::Contact* k = _area.GetContactList(); k; k = k->next)
            areaContacts.push_back(Report(k->touching ? "touching" : "near", _areaSide.ids.at(k->fixtureA),
                                          _areaSide.ids.at(k->fixtureB)));
        if (box2dContacts != areaContacts)
            return "contacts: " + std::to_string(box2dContacts.size()) + " / " +
                   std::to_string(areaContacts.size());
        return {};
    }

    std::vector<std::string> box2dReports, areaReports;

private:
    bool _moving;
    b2World _box2d{b2Vec2(0, 0)};
    MovingFrame _frame;
    Box2DSide _box2dSide;
    AreaSide _areaSide;
    // Constructed from _areaSide and therefore declared after it, since members are built in the
    // order of their declaration.
    AreaWorld _area;
    std::vector<Carrier> _carriers;
    // Ids are not reused when shapes go, so a number in a report stands for one shape throughout a
    // run.
    int _nextId = 1;
};

TEST(AreaWorldTest, StepsCarriersAndReportsTouchesExactlyAsBox2DsStepDoes) {
    for (bool moving : {false, true})
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(moving ? "moving frame" : "at rest") + ", seed " + std::to_string(seed));
            // One generator drives the whole run, so adding or removing a single draw changes
            // everything that comes after it.
            Random random{seed};
            Twins twins(moving);
            for (int i = 0; i < 40; ++i) twins.AddCarrier(random);
            int reports = 0;
            for (int step = 0; step < 600; ++step) {
                // Disturbances come before the step, so the lists compared below hold the ends
                // caused by destroyed shapes as well as the reports of the step itself.
                if (random.Chance(0.15f)) twins.Disturb(random);
                if (random.Chance(0.02f)) twins.AddCarrier(random);
                twins.Step(random);
                ASSERT_EQ(twins.areaReports, twins.box2dReports) << "step " << step;
                const std::string difference = twins.Compare();
                ASSERT_EQ(difference, "") << "step " << step;
                // Counted before the lists are cleared; clearing them after each step keeps a
                // failure tied to the step that caused it.
                reports += static_cast<int>(twins.box2dReports.size());
                twins.areaReports.clear();
                twins.box2dReports.clear();
            }
            // Two worlds in which nothing met would agree without proving anything, so each run
            // must produce more than 200 reports, about one every three steps.
            EXPECT_GT(reports, 200) << "the scene makes and ends touches";
        }
}

}  // namespace
}  // namespace engine
