#pragma once
// An open line of two or more points in the object's local space (ground, walls), moved by the
// offset. Touches from either side; it has no area, so it adds no mass.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider : public Collider {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void set_points(std::vector<Vector2> points);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
