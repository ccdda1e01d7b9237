/*
 * Turns a list of local points into an open chain for the shape builder, reporting a shape change
 * only when the list really differs.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(EdgeCollider);

void EdgeCollider::set_points(std::vector<Vector2> points) {
    if (points == _points) return;
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("_points", _points);
}

void EdgeCollider::BuildShapes(ShapeBuilder& builder) const {
    // The offset goes onto a copy, leaving the stored points alone: (-0.5, 0) with offset (1, 2)
    // yields (0.5, 2).
    std::vector<Vector2> moved(_points);
    for (Vector2& p : moved) p += offset();
    builder.AddChain(moved);
}

}  // namespace engine
