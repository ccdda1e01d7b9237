/*
 * Answers overlap and ray queries across the main Box2D world and the trigger layers' worlds, and
 * forwards settings and layer calls to PhysicsWorld. An overlap query gathers candidates by
 * bounding box, then filters them and tests the exact shapes. A ray gathers its accepted hits from
 * all those worlds before sorting, since Box2D reports them in no useful order. Both reduce the
 * shapes found to one entry per collider, and the single-result calls take the front of the same
 * ordered list. Debug drawing goes through an adapter that lives for one call.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_ASSET(PhysicsSettings);

void PhysicsSettings::Reflect(Reflector& r) {
    // Reading goes through a copy, so a refused value never reaches _gravity; when writing, the
    // copy simply carries the current value out.
    Vector2 gravity = _gravity;
    r("_gravity", gravity);
    if (r.reading() && gravity != _gravity) {
        const float strength = std::hypot(gravity.x, gravity.y);
        // The negated comparison also refuses NaN, for which every ordered comparison is false.
        // The limit is on the vector's length, so (3, 4) counts as 5.
        if (!(strength <= kMaxGravity)) {
            r.context()->PushKey("_gravity");
            r.context()->Warning(fmt::format("[{}, {}] is stronger than {}; the default stands", gravity.x,
                                             gravity.y, kMaxGravity));
            r.context()->PopKey();
        } else {
            _gravity = gravity;
        }
    }
    r("_velocityIterations", _velocityIterations, {1, 100})("_positionIterations", _positionIterations,
                                                            {1, 100});
    r("_queriesHitTriggers", _queriesHitTriggers)("_layerNames", _layerNames);
    r("_ignoredLayerPairs", _ignoredLayerPairs)("_triggerLayers", _triggerLayers);
    r("_movingFrame", _movingFrame);
}

namespace {

// A shape a query found: in the main world or a trigger layers' one.
struct FoundShape {
    Collider* collider;
    const b2Shape* shape;
    // Copied while gathering, because the exact test runs only after the tree walks have ended.
    b2Transform transform;
    bool sensor;
};

// Colliders whose shapes pass `test`, once each, the first made first.
template <class Test>
std::vector<Collider*> Collect(const b2AABB& box, std::uint32_t mask, Test test, DepthRange depth = {}) {
    struct Callback final : b2QueryCallback {
        std::vector<FoundShape> found;
        // Only gathers: the broad phase compares enlarged boxes, so a fixture reported here may
        // still lie clear of the query. Returning true keeps the walk going.
        bool ReportFixture(b2Fixture* fixture) override {
            found.push_back({ContactBuffer::ColliderOf(fixture), fixture->GetShape(),
                             fixture->GetBody()->GetTransform(), fixture->IsSensor()});
            return true;
        }
    } callback;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.b2world().QueryAABB(&callback, box);
    if (world.queriesHitTriggers())
        for (AreaWorld* triggers : world.triggerWorlds())
            triggers->Query(box, [&](const AreaFixture& f) {
                // Shapes in these worlds are all trigger areas, so the sensor flag is fixed at
                // true.
                callback.found.push_back({f.collider, f.shape, f.body->xf, true});
                return true;
            });
    std::vector<Collider*> hits;
    for (const FoundShape& found : callback.found) {
        Collider* c = found.collider;
        if (!c || !((mask >> (c->sceneObject()->layer() & 31)) & 1u)) continue;
        // Still needed although the trigger worlds were skipped above: the main world can hold
        // sensors too.
        if (found.sensor && !world.queriesHitTriggers()) continue;
        if (!depth.Contains(c->sceneObject()->transform().position().z)) continue;
        // Only accepted colliders are in the list, so one whose first shape fails the test can
        // still get in through another of its shapes.
        if (std::find(hits.begin(), hits.end(), c) != hits.end()) continue;
        if (test(found)) hits.push_back(c);
    }
    // Tree order shifts as bodies move; instance IDs give a stable order, on which First relies.
    std::sort(hits.begin(), hits.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return hits;
}

// Walks the children of the found shape, since a chain has one per edge. The query shape is tested
// as child 0 only, so it must be a single-child shape such as a circle or polygon.
bool Overlaps(const FoundShape& found, const b2Shape& query, const b2Transform& queryTransform) {
    for (int32 child = 0; child < found.shape->GetChildCount(); ++child)
        if (b2TestOverlap(found.shape, child, &query, 0, found.transform, queryTransform)) return true;
    return false;
}

std::vector<Collider*> CircleHits(Vector2 center, float radius, std::uint32_t mask) {
    b2CircleShape circle;
    // The centre is put in the shape itself in world coordinates, which is why an identity
    // transform serves for both the box and the test.
    circle.m_p.Set(center.x, center.y);
    // A negative radius works as its absolute value: -2 queries like 2.
    circle.m_radius = std::fabs(radius);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    return Collect(box, mask, [&](const FoundShape& f) { return Overlaps(f, circle, identity); });
}

std::vector<Collider*> BoxHits(Vector2 center, Vector2 size, float angleDegrees, std::uint32_t mask) {
    b2PolygonShape polygon;
    // Half sizes come from absolute values, so a width of -4 gives 2. The floor keeps a zero side
    // from collapsing the polygon into a line or point.
    float hx = std::max(std::fabs(size.x) * 0.5f, b2_epsilon),
          hy = std::max(std::fabs(size.y) * 0.5f, b2_epsilon);
    polygon.SetAsBox(hx, hy, {center.x, center.y}, angleDegrees * kDeg2Rad);
    // Box2D polygons start with a small skin radius that both the bounding box and the overlap
    // test add. Clearing it before ComputeAABB keeps the query to the size asked for.
    polygon.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    polygon.ComputeAABB(&box, identity, 0);
    return Collect(box, mask, [&](const FoundShape& f) { return Overlaps(f, polygon, identity); });
}

std::vector<Collider*> PointHits(Vector2 point, std::uint32_t mask, DepthRange depth = {}) {
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    // The tiny box only picks candidates; TestPoint decides. Box2D's edge and chain shapes have no
    // inside and answer false, so point queries pass them over.
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    return Collect(
        box, mask, [&](const FoundShape& f) { return f.shape->TestPoint(f.transform, p); }, depth);
}

Collider* First(const std::vector<Collider*>& hits) {
    return hits.empty() ? nullptr : hits.front();
}

// Every fixture hit by the ray, nearest first, one per collider.
std::vector<RaycastHit> CastRay(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask,
                                DepthRange depth) {
    float length = direction.magnitude();
    if (length <= 0) {
        // A point test: what holds the origin, as hits at distance 0.
        std::vector<RaycastHit> held;
        // PointHits has already applied the mask, depth and trigger rules and ordered the
        // colliders, so the front entry is the same collider OverlapPoint returns.
        for (Collider* c : PointHits(origin, mask, depth)) {
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.sceneObject = c->sceneObject();
            hit.point = origin;
            held.push_back(hit);
        }
        return held;
    }
    // Turns away zero, negative and NaN distances, which would leave Box2D a ray without a usable
    // length.
    if (!(distance > 0)) return {};
    Vector2 unit = direction / length;
    // An infinite distance would give an infinite end point, or NaN where a direction component is
    // zero. The fraction of a hit is then measured against the capped length.
    distance = std::min(distance, 1e6f);
    struct Callback final : b2RayCastCallback {
        std::uint32_t mask;
        bool hitTriggers;
        DepthRange depth;
        std::vector<RaycastHit> hits;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            return Report(ContactBuffer::ColliderOf(fixture), fixture->IsSensor(), point, normal, fraction);
        }
        // Shared by the main world's callback and the trigger worlds' lambda, so both kinds of
        // fixture pass the same filters and land in one list.
        float Report(Collider* c, bool sensor, const b2Vec2& point, const b2Vec2& normal, float fraction) {
            // To Box2D, -1 means ignore this fixture and carry on with the ray unchanged.
            if (!c || !((mask >> (c->sceneObject()->layer() & 31)) & 1u)) return -1;
            if (sensor && !hitTriggers) return -1;
            if (!depth.Contains(c->sceneObject()->transform().position().z)) return -1;
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.sceneObject = c->sceneObject();
            hit.point = {point.x, point.y};
            hit.normal = {normal.x, normal.y};
            hit.fraction = fraction;
            hits.push_back(hit);
            // Returning 1 leaves the ray at full length. Returning the fraction would clip it
            // there and lose the farther hits that RaycastAll needs.
            return 1;
        }
    } callback;
    PhysicsWorld& world = PhysicsWorld::Get();
    callback.mask = mask;
    callback.depth = depth;
    callback.hitTriggers = world.queriesHitTriggers();
    b2Vec2 from(origin.x, origin.y);
    b2Vec2 to(origin.x + unit.x * distance, origin.y + unit.y * distance);
    world.b2world().RayCast(&callback, from, to);
    // These casts use the same end points as the main one, so fractions from different worlds can
    // be compared in a single sort.
    if (callback.hitTriggers)
        for (AreaWorld* triggers : world.triggerWorlds())
            triggers->RayCast(
                from, to,
                [&](const AreaFixture& f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
                    return callback.Report(f.collider, true, point, normal, fraction);
                });
    auto& hits = callback.hits;
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal fractions fall back to the instance ID, so colliders hit at the same distance come
        // out in the same order on each call.
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    std::vector<RaycastHit> once;
    for (RaycastHit& hit : hits) {
        // With the list sorted, the first entry of a collider is its nearest. One hit at fractions
        // 0.2 and 0.5 through two shapes keeps only 0.2.
        if (std::any_of(once.begin(), once.end(),
                        [&](const RaycastHit& h) { return h.collider == hit.collider; }))
            continue;
        // The ray runs along a unit vector, so its length is in metres: fraction 0.25 of a 40 m
        // ray is 10 m.
        hit.distance = hit.fraction * distance;
        once.push_back(hit);
    }
    return once;
}

// Turns Box2D's drawing calls into the three that PhysicsDebugDraw offers. It keeps a reference to
// the receiver, which must outlive it.
class DebugDrawAdapter final : public b2Draw {
public:
    // Only shapes and joints are asked for; bounding boxes, contact pairs and centres of mass stay
    // undrawn.
    explicit DebugDrawAdapter(PhysicsDebugDraw& out) : _out(out) { SetFlags(e_shapeBit | e_jointBit); }
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        Vector2 points[b2_maxPolygonVertices];
        // Keeps the copy within the fixed array; vertices beyond Box2D's polygon limit would be
        // dropped.
        count = std::min<int32>(count, b2_maxPolygonVertices);
        for (int32 i = 0; i < count; ++i) points[i] = {vertices[i].x, vertices[i].y};
        _out.DrawPolygon(std::span<const Vector2>(points, static_cast<size_t>(count)), ToColor(color));
    }
    // The receiver has no filled polygon, so solid ones are drawn as outlines.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        DrawPolygon(vertices, count, color);
    }
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override {
        _out.DrawCircle({center.x, center.y}, radius, ToColor(color));
    }
    // The unnamed argument is the circle's axis; without it a circle's rotation does not show.
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&, const b2Color& color) override {
        DrawCircle(center, radius, color);
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
        _out.DrawSegment({p1.x, p1.y}, {p2.x, p2.y}, ToColor(color));
    }
    // Box2D declares this pure virtual, so it needs a body even though the flags set above never
    // request transforms.
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2& p, float, const b2Color& color) override {
        // The receiver has no point call, so a circle of 2 cm radius stands in and Box2D's own
        // size is ignored.
        _out.DrawCircle({p.x, p.y}, 0.02f, ToColor(color));
    }

private:
    static Color ToColor(const b2Color& c) { return {c.r, c.g, c.b, c.a}; }
    PhysicsDebugDraw& _out;
};

}  // namespace

Vector2 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::set_gravity(Vector2 metresPerSecondSquared) {
    PhysicsWorld::Get().set_gravity(metresPerSecondSquared);
}
int Physics::velocityIterations() {
    return PhysicsWorld::Get().velocityIterations();
}
void Physics::set_velocityIterations(int iterations) {
    PhysicsWorld::Get().set_velocityIterations(iterations);
}
int Physics::positionIterations() {
    return PhysicsWorld::Get().positionIterations();
}
void Physics::set_positionIterations(int iterations) {
    PhysicsWorld::Get().set_positionIterations(iterations);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::set_queriesHitTriggers(bool hit) {
    PhysicsWorld::Get().set_queriesHitTriggers(hit);
}
void Physics::ApplySettings(const PhysicsSettings& settings) {
    PhysicsWorld::Get().ApplySettings(settings);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}
std::uint32_t Physics::GetLayerCollisionMask(int layer) {
    return PhysicsWorld::Get().layerCollisionMask(layer);
}
void Physics::SetTriggerLayer(int layer, bool trigger) {
    PhysicsWorld::Get().SetTriggerLayer(layer, trigger);
}
bool Physics::IsTriggerLayer(int layer) {
    return PhysicsWorld::Get().IsTriggerLayer(layer);
}

// Gathers and sorts every match before taking one, so it costs as much as OverlapPointAll; the
// circle and box versions work the same way.
Collider* Physics::OverlapPoint(Vector2 point, std::uint32_t layerMask, DepthRange depth) {
    return First(PointHits(point, layerMask, depth));
}
std::vector<Collider*> Physics::OverlapPointAll(Vector2 point, std::uint32_t layerMask, DepthRange depth) {
    return PointHits(point, layerMask, depth);
}
Collider* Physics::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) {
    return First(CircleHits(center, radius, layerMask));
}
std::vector<Collider*> Physics::OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask) {
    return CircleHits(center, radius, layerMask);
}
Collider* Physics::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, std::uint32_t layerMask) {
    return First(BoxHits(center, size, angleDegrees, layerMask));
}
std::vector<Collider*> Physics::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                              std::uint32_t layerMask) {
    return BoxHits(center, size, angleDegrees, layerMask);
}

RaycastHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                            DepthRange depth) {
    auto hits = CastRay(origin, direction, distance, layerMask, depth);
    // A miss returns a default hit, whose null collider makes it read as false.
    return hits.empty() ? RaycastHit{} : hits.front();
}
std::vector<RaycastHit> Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                            std::uint32_t layerMask, DepthRange depth) {
    return CastRay(origin, direction, distance, layerMask, depth);
}

bool Physics::debugDrawEnabled() {
    return PhysicsWorld::Get().debugDrawEnabled();
}
void Physics::set_debugDrawEnabled(bool enabled) {
    PhysicsWorld::Get().set_debugDrawEnabled(enabled);
}

void Physics::DrawDebug(PhysicsDebugDraw& draw) {
    PhysicsWorld& physics = PhysicsWorld::Get();
    DebugDrawAdapter adapter(draw);
    b2World& world = physics.b2world();
    world.SetDebugDraw(&adapter);
    world.DebugDraw();
    // The adapter is a local variable, so the world must let go of its pointer before this
    // function returns.
    world.SetDebugDraw(nullptr);
    // These worlds take the adapter as an argument. They are drawn whether or not queries report
    // triggers.
    for (AreaWorld* triggers : physics.triggerWorlds()) triggers->DebugDraw(adapter);
}

}  // namespace engine
