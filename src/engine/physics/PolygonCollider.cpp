/*
 * Stores a polygon outline in local space and hands it, shifted by the collider's offset, to the
 * shape builder.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(PolygonCollider);

void PolygonCollider::set_points(std::vector<Vector2> points) {
    // An unchanged outline returns here, so ShapeChanged runs just for real changes.
    if (points == _points) return;
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("_points", _points);
}

void PolygonCollider::BuildShapes(ShapeBuilder& builder) const {
    std::vector<Vector2> moved(_points);
    for (Vector2& p : moved) p += offset();
    builder.AddPolygon(moved);
}

}  // namespace engine
