#pragma once
// Engine-private: collects Box2D's begin and end contact reports during a step into collider
// pairs (one pair however many shapes of the two colliders touch) and dispatches enter, stay and
// exit calls after it. Also the contact filter: layer matrix, shapes of one body, static pairs.
//
// Nothing here allocates once the vectors have grown to the scene's size: pairs are recycled
// through a free list, the per-step lists are swapped and cleared.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/AreaWorld.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;
class PhysicsWorld;
class SceneObject;
namespace detail {
struct ListenerCache;
}

class ContactBuffer final : public b2ContactListener, public b2ContactFilter, public AreaWorld::Listener {
public:
    explicit ContactBuffer(PhysicsWorld& world) : _world(world) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    // The same from the trigger layers' worlds.
    bool ShouldMeet(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override;
    void BeginTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override;
    void EndTouch(const AreaWorld::Fixture& a, const AreaWorld::Fixture& b) override;

    /// Calls for everything the last step found; changes made by the calls wait for the next.
    void Dispatch();
    /// Pairs that are touching now (for tests).
    int touchingPairCount() const { return static_cast<int>(_active.size()); }

    static Collider* ColliderOf(const b2Fixture* fixture) {
        return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

private:
    enum class Call { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider> a, b;  // a was made first
        InstanceId idA = 0, idB = 0;
        int count = 0;  // touching Box2D contacts between the two
        bool trigger = false;
        bool live = false;
        bool began = false;   // enter calls made (or skipped)
        bool silent = false;  // a side was gone at enter: no calls at all
        bool touched = false;
        int activeIndex = -1;
        long enteredAt = -1;
        // The dispatch during which its last touch ended: a shape rebuilt by a call of that
        // dispatch (a box resized on a trigger enter) meets again only in the next step.
        long endedInDispatch = -1;
        // The components version at which neither side had a contact listener: its stay
        // calls are skipped until a component is added or removed anywhere.
        std::uint64_t quietAt = ~std::uint64_t{0};
        // Taken at the begin report, a/b order; the normal points from a to b.
        int pointCount = 0;
        Vector2 points[2];
        float separations[2] = {0, 0};
        Vector2 normal;
        Vector2 velocityA[2], velocityB[2];
    };

    bool Admits(const b2Filter& fa, Collider* a, const b2Filter& fb, Collider* b) const;
    /// A touch begins or ends; `contact` (a solid touch's) gives its points.
    void Begin(Collider* first, Collider* second, bool trigger, b2Contact* contact);
    void End(Collider* first, Collider* second, bool trigger);
    int FindPair(Collider* a, Collider* b, bool trigger) const;
    int NewPair(Collider* a, Collider* b, bool trigger);
    void FreePair(int id);
    void Touch(int id);
    void Capture(Pair& pair, b2Contact* contact, bool swapped);
    /// Answers whether either side has a listener.
    bool Send(int id, Call call);
    /// Calls one side. Answers whether that side is there and has a listener.
    bool SendSide(int id, bool sideA, Call call);
    bool FillCollision(const Pair& pair, bool sideA, Call call, Collision& out) const;
    /// Whether a listener on the collider's object or its body's hears this kind of call.
    bool HasListeners(Collider* own, Call call);
    template <class F>
    void ForEachListener(Collider* own, bool stay, F&& call);
    void Refresh(detail::ListenerCache& cache, SceneObject& object);
    void Failed(const char* what, Component* component, const char* error);

    PhysicsWorld& _world;
    std::vector<Pair> _pairs;
    std::vector<int> _free;
    std::vector<int> _touched;
    std::vector<int> _processing;
    std::vector<int> _active;
    long _dispatchCount = 0;
    bool _dispatching = false;
    std::uint64_t _listenersVersion = 0;  // the components version as the dispatch began
    std::unordered_set<InstanceId> _failed;
};

}  // namespace engine
