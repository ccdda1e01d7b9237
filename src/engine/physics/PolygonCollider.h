#pragma once
// A convex polygon collider of 3 to 8 points in the object's local space (Box2D's limit), moved
// by the offset. A concave outline is replaced by its convex hull, with a warning.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Collider {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void set_points(std::vector<Vector2> points);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
