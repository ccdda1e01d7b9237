/*
 * Builds an upright or lying capsule from a box and two end circles, or from a single circle when
 * it is no longer than it is wide.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::set_size(Vector2 size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

void CapsuleCollider::set_direction(CapsuleDirection direction) {
    if (direction == _direction) return;
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("_size", _size)("_direction", _direction);
}

void CapsuleCollider::BuildShapes(ShapeBuilder& builder) const {
    bool vertical = _direction == CapsuleDirection::Vertical;
    // The size counts by magnitude, so a negative width or height gives the same capsule as a
    // positive one.
    float across = std::fabs(vertical ? _size.x : _size.y);
    float along = std::fabs(vertical ? _size.y : _size.x);
    float radius = across * 0.5f;
    // The box spans only the stretch between the circle centres: an upright 0.5 by 1 capsule has
    // radius 0.25, a straight part of 0.5 and circles 0.25 above and below the offset.
    float straight = std::max(0.0f, along - across);
    if (straight <= 0) {
        builder.AddCircle(offset(), radius);
        return;
    }
    Vector2 axis = vertical ? Vector2{0, straight * 0.5f} : Vector2{straight * 0.5f, 0};
    builder.AddBox(offset(), vertical ? Vector2{across, straight} : Vector2{straight, across});
    // Each end circle is half outside the box: half density keeps the mass right.
    builder.AddCircle(offset() + axis, radius, 0.5f);
    builder.AddCircle(offset() - axis, radius, 0.5f);
}

}  // namespace engine
