/*
 * Keeps one box shape in step with a size field: a size that really changes goes through
 * ShapeChanged, which tears down the old shape and calls BuildShapes again.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::set_size(Vector2 size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("_size", _size);
}

void BoxCollider::BuildShapes(ShapeBuilder& builder) const {
    builder.AddBox(offset(), _size);
}

}  // namespace engine
