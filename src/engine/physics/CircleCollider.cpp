/*
 * Keeps one circle shape in step with a radius field: a radius that really changes goes through
 * ShapeChanged, which tears down the old shape and calls BuildShapes again.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(CircleCollider);

void CircleCollider::set_radius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CircleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("_radius", _radius);
}

void CircleCollider::BuildShapes(ShapeBuilder& builder) const {
    builder.AddCircle(offset(), _radius);
}

}  // namespace engine
