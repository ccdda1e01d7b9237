#pragma once
// Engine-private: turns a collider's local shapes into Box2D fixtures on its host body, mapping
// every point through the collider's frame (its placement and scale under the body, mirroring
// included). Degenerate shapes are skipped with one warning naming the object.

#include <box2d/box2d.h>

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class ShapeBuilder {
public:
    /// Onto `host`, or `area` (a trigger layers' carrier) when that is given.
    ShapeBuilder(b2Body* host, AreaBody* area, const detail::ShapeFrame& frame, const b2FixtureDef& fixture,
                 std::vector<b2Fixture*>& out, std::vector<AreaFixture*>& areaOut, const Collider& owner)
        : _host(host),
          _area(area),
          _frame(frame),
          _fixture(fixture),
          _out(out),
          _areaOut(areaOut),
          _owner(owner) {}

    /// A convex outline of 3 to 8 points in local space; `densityScale` scales the collider's density.
    void AddPolygon(std::span<const Vector2> points, float densityScale = 1);
    void AddBox(Vector2 center, Vector2 size);
    void AddCircle(Vector2 center, float radius, float densityScale = 1);
    /// An open line through the points.
    void AddChain(std::span<const Vector2> points);

    Vector2 Map(Vector2 p) const {
        return {_frame.m00 * p.x + _frame.m01 * p.y + _frame.tx,
                _frame.m10 * p.x + _frame.m11 * p.y + _frame.ty};
    }

private:
    void Create(const b2Shape& shape, float densityScale);
    void Warn(const char* what) const;

    b2Body* _host;
    AreaBody* _area;
    const detail::ShapeFrame& _frame;
    const b2FixtureDef& _fixture;
    std::vector<b2Fixture*>& _out;
    std::vector<AreaFixture*>& _areaOut;
    const Collider& _owner;
};

}  // namespace engine
