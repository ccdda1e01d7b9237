#pragma once
// The world of a group of trigger layers' areas (TriggerWorlds): carriers that follow the
// bodies their areas belong to, and the touches between the areas, found without a solver.
// Carriers move as Box2D would move a weightless dynamic body of their own velocity in a world
// of its own: the same poses to the last bit, the same broad phase (Box2D's, fed the same
// proxies, moves and swept boxes in the same order) and the same pairs in the same order, so
// begin and end reports come exactly where and in the order Box2D's step gave them; the
// islands, their solver and its timers are left out. Only what carriers need is here: no
// joints, no forces, no time of impact, every shape a sensor.

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>
#include <variant>
#include <vector>

class b2Draw;

namespace engine {

class Collider;

class AreaWorld;
struct AreaBody;
struct AreaContact;
struct AreaFixture;

struct AreaProxy {
    b2AABB aabb;
    AreaFixture* fixture = nullptr;
    int childIndex = 0;
    int proxyId = b2BroadPhase::e_nullProxy;
};

struct AreaFixture {
    AreaBody* body = nullptr;
    AreaFixture* next = nullptr;  // the body's newest first
    Collider* collider = nullptr;
    b2Filter filter;
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> storage;
    const b2Shape* shape = nullptr;
    AreaProxy proxy;  // every shape a carrier takes has one child
    int proxyCount = 0;
};

struct AreaContactEdge {
    AreaBody* other = nullptr;
    AreaContact* contact = nullptr;
    AreaContactEdge* prev = nullptr;
    AreaContactEdge* next = nullptr;
};

struct AreaContact {
    AreaFixture* fixtureA = nullptr;
    AreaFixture* fixtureB = nullptr;
    AreaContact* prev = nullptr;
    AreaContact* next = nullptr;  // the world's newest first
    AreaContactEdge nodeA, nodeB;
    bool touching = false;
    bool refilter = false;
};

/// A carrier: Box2D's b2Body calls the engine makes on one, with their effects.
struct AreaBody {
    AreaWorld* world = nullptr;
    AreaBody* prev = nullptr;
    AreaBody* next = nullptr;  // the world's newest first
    AreaFixture* fixtures = nullptr;
    AreaContactEdge* contacts = nullptr;
    b2Transform xf;
    b2Vec2 c, c0;  // the centre, now and before the step (the origin: carriers weigh nothing)
    float a = 0, a0 = 0;
    b2Rot q0;  // the turn of a0 (xf.q is always the turn of a)
    b2Vec2 v{0, 0};
    float w = 0;
    float sleepTime = 0;
    bool awake = true;
    bool enabled = true;
    bool allowSleep = true;
    bool inIsland = false;

    b2Vec2 GetPosition() const { return xf.p; }
    float GetAngle() const { return a; }
    const b2Transform& GetTransform() const { return xf; }
    b2Vec2 GetLinearVelocity() const { return v; }
    float GetAngularVelocity() const { return w; }
    bool IsEnabled() const { return enabled; }
    bool IsAwake() const { return awake; }
    void SetLinearVelocity(const b2Vec2& velocity);
    void SetAngularVelocity(float omega);
    void SetAwake(bool flag);
    void SetTransform(const b2Vec2& position, float angle);
    void SetEnabled(bool flag);
};

class AreaWorld {
public:
    using Body = AreaBody;
    using Fixture = AreaFixture;
    using Contact = AreaContact;
    using ContactEdge = AreaContactEdge;
    using Proxy = AreaProxy;

    /// Told of touches that begin and end, and asked whether two shapes may meet at all.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual bool ShouldMeet(const Fixture& a, const Fixture& b) = 0;
        virtual void BeginTouch(const Fixture& a, const Fixture& b) = 0;
        virtual void EndTouch(const Fixture& a, const Fixture& b) = 0;
    };

    explicit AreaWorld(Listener& listener) : _listener(listener) {}
    ~AreaWorld();
    AreaWorld(const AreaWorld&) = delete;
    AreaWorld& operator=(const AreaWorld&) = delete;

    Body* CreateBody(const b2Vec2& position, float angle, bool allowSleep, bool enabled);
    /// Ends its touches (end reports), then takes its shapes and the carrier away.
    void DestroyBody(Body* body);
    /// A copy of `shape` (a circle, polygon or edge) on the carrier.
    Fixture* CreateFixture(Body* body, const b2Shape& shape, const b2Filter& filter, Collider* collider);
    void DestroyFixture(Fixture* fixture);
    /// New filter bits: its touches are asked again in the next step.
    void SetFilter(Fixture* fixture, const b2Filter& filter);

    /// One step of `stepSeconds`, in a frame moving at the carriers' median velocity while
    /// `movingFrame` and they are fast (MovingFrame's rule): touches where the last step left
    /// the carriers, then the carriers move on.
    void Step(float stepSeconds, bool movingFrame);

    int GetBodyCount() const { return _bodyCount; }
    int GetContactCount() const { return _contactCount; }
    Body* GetBodyList() const { return _bodies; }
    Contact* GetContactList() const { return _contactList; }
    bool IsLocked() const { return _locked; }

    /// Every shape whose broad-phase box meets `box`; `report` answers whether to go on.
    template <class F>
    void Query(const b2AABB& box, F&& report) const {
        struct Wrapper {
            const b2BroadPhase* broadPhase;
            F* report;
            bool QueryCallback(int proxyId) {
                return (*report)(*static_cast<Proxy*>(broadPhase->GetUserData(proxyId))->fixture);
            }
        } wrapper{&_broadPhase, &report};
        _broadPhase.Query(&wrapper, box);
    }
    /// Box2D's ray cast over the shapes: `report(fixture, point, normal, fraction)` answers the
    /// fraction to clip the ray to (-1 to skip the shape, 0 to stop).
    template <class F>
    void RayCast(const b2Vec2& from, const b2Vec2& to, F&& report) const {
        struct Wrapper {
            const b2BroadPhase* broadPhase;
            F* report;
            float RayCastCallback(const b2RayCastInput& input, int proxyId) {
                const Proxy* proxy = static_cast<Proxy*>(broadPhase->GetUserData(proxyId));
                const Fixture& fixture = *proxy->fixture;
                b2RayCastOutput output;
                if (!fixture.shape->RayCast(&output, input, fixture.body->xf, proxy->childIndex))
                    return input.maxFraction;
                const float fraction = output.fraction;
                const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
                return (*report)(fixture, point, output.normal, fraction);
            }
        } wrapper{&_broadPhase, &report};
        b2RayCastInput input;
        input.maxFraction = 1.0f;
        input.p1 = from;
        input.p2 = to;
        _broadPhase.RayCast(&wrapper, input);
    }
    /// The shapes in Box2D's debug colours.
    void DebugDraw(b2Draw& draw) const;

private:
    friend struct AreaBody;
    friend class ::b2BroadPhase;

    void AddPair(void* proxyA, void* proxyB);
    void Collide();
    void Solve(float h);
    void Destroy(Contact* contact);
    Contact* NewContact();
    void CreateProxies(Fixture* fixture);
    void DestroyProxies(Fixture* fixture);
    void Synchronize(Fixture* fixture, const b2Transform& xf1, const b2Transform& xf2);
    void ShiftOrigin(const b2Vec2& newOrigin);
    b2Vec2 ChooseVelocity();

    Listener& _listener;
    b2BroadPhase _broadPhase;
    Body* _bodies = nullptr;
    Contact* _contactList = nullptr;
    int _bodyCount = 0;
    int _contactCount = 0;
    bool _newContacts = false;
    bool _locked = false;
    std::vector<std::unique_ptr<Contact>> _contactStore;
    std::vector<Contact*> _freeContacts;
    std::vector<float> _medianScratch;
    struct HeldPose {
        Body* body;
        b2Vec2 position;
        float angle;
    };
    std::vector<HeldPose> _held;
};

}  // namespace engine
