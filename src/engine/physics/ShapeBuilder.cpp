/*
 * Turns a collider's local outline into Box2D shapes. Each Add method maps its points through Map,
 * rejects or repairs what Box2D cannot take, and passes the result to Create, which makes a
 * fixture on the area world or on the host body. A rejected shape leaves a warning and no fixture.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/AreaWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

const Logger log{"physics"};

float TwiceArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Largest triangle over the points: tells a real outline from a line or a point.
float LargestTriangle(std::span<const b2Vec2> p) {
    // Tries every triple, which is cheap here: 8 points make 56 triangles.
    float best = 0;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            for (size_t k = j + 1; k < p.size(); ++k)
                best = std::max(best, TwiceArea({p[i].x, p[i].y}, {p[j].x, p[j].y}, {p[k].x, p[k].y}) * 0.5f);
    return best;
}

}  // namespace

void ShapeBuilder::Warn(const char* what) const {
    // The flag sits on the collider and is shared by all messages, so after one warning later ones
    // stay silent while it is set.
    if (_owner._shapeWarned) return;
    _owner._shapeWarned = true;
    log.Warning("{} on '{}': {}", _owner.TypeName(), _owner.sceneObject()->name(), what);
}

void ShapeBuilder::Create(const b2Shape& shape, float densityScale) {
    // Works on a copy, so the density scale does not carry over to the next shape.
    b2FixtureDef def = _fixture;
    def.shape = &shape;
    def.density *= densityScale;
    if (_area) {
        auto* owner = reinterpret_cast<Collider*>(def.userData.pointer);
        _areaOut.push_back(_area->world->CreateFixture(_area, shape, def.filter, owner));
        return;
    }
    _out.push_back(_host->CreateFixture(&def));
}

void ShapeBuilder::AddPolygon(std::span<const Vector2> points, float densityScale) {
    if (points.size() < 3) {
        Warn("a polygon needs at least 3 points; it has no shape");
        return;
    }
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        Warn("a polygon may have at most 8 points; only the first 8 are used");
        points = points.first(b2_maxPolygonVertices);
    }
    b2Vec2 mapped[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 p = Map(points[i]);
        mapped[i].Set(p.x, p.y);
    }
    std::span<const b2Vec2> view(mapped, points.size());
    // Tested before Set, which does not accept an outline without area. The points are already
    // mapped, so a zero scale is caught as well as a zero size.
    if (LargestTriangle(view) < b2_linearSlop * b2_linearSlop) {
        Warn("the shape has no area (zero size or scale); it has no shape");
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(mapped, static_cast<int32>(points.size()));
    // Box2D falls back to a unit box when welding close points leaves no outline.
    for (int32 i = 0; i < polygon.m_count; ++i) {
        // Set copies the points it keeps unchanged, so exact equality finds them; a vertex that
        // was never passed in reveals the fallback box.
        bool known = std::any_of(view.begin(), view.end(),
                                 [&](const b2Vec2& v) { return v == polygon.m_vertices[i]; });
        if (!known) {
            Warn("the polygon's points are too close together; it has no shape");
            return;
        }
    }
    if (polygon.m_count < static_cast<int32>(points.size()))
        Warn("the polygon is not convex; its convex hull is used");
    Create(polygon, densityScale);
}

void ShapeBuilder::AddBox(Vector2 center, Vector2 size) {
    // A negative size only swaps corners, and Set puts the hull in its own order.
    Vector2 h{size.x * 0.5f, size.y * 0.5f};
    const Vector2 corners[4] = {center + Vector2{-h.x, -h.y}, center + Vector2{h.x, -h.y},
                                center + Vector2{h.x, h.y}, center + Vector2{-h.x, h.y}};
    AddPolygon(corners);
}

void ShapeBuilder::AddCircle(Vector2 center, float radius, float densityScale) {
    // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under scale (2,
    // 3) becomes 1.5.
    float scale = std::max(std::hypot(_frame.m00, _frame.m10), std::hypot(_frame.m01, _frame.m11));
    float r = std::fabs(radius) * scale;
    if (r < b2_linearSlop) {
        Warn("the circle has no size (zero radius or scale); it has no shape");
        return;
    }
    b2CircleShape circle;
    Vector2 c = Map(center);
    circle.m_p.Set(c.x, c.y);
    circle.m_radius = r;
    Create(circle, densityScale);
}

void ShapeBuilder::AddChain(std::span<const Vector2> points) {
    std::vector<b2Vec2> mapped;
    mapped.reserve(points.size());
    for (Vector2 local : points) {
        Vector2 p = Map(local);
        b2Vec2 v(p.x, p.y);
        // Box2D refuses points closer than its slop; drop repeats.
        if (!mapped.empty() && b2DistanceSquared(mapped.back(), v) <= b2_linearSlop * b2_linearSlop) continue;
        mapped.push_back(v);
    }
    if (mapped.size() < 2) {
        Warn("an edge needs two points apart; it has no shape");
        return;
    }
    // Two-sided segments (Box2D's chains collide from one side only); they count as one collider.
    for (size_t i = 0; i + 1 < mapped.size(); ++i) {
        // Four remaining points make three edges; the outline is not closed unless the last point
        // repeats the first. Density 0 keeps edges from adding mass.
        b2EdgeShape edge;
        edge.SetTwoSided(mapped[i], mapped[i + 1]);
        Create(edge, 0);
    }
}

}  // namespace engine
