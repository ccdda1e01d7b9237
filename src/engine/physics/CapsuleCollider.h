#pragma once
// A capsule collider: a box with round ends, `size` wide and high, the ends on the long axis
// chosen by `direction`. Built from one box and two circles that count as one collider.

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };

class CapsuleCollider : public Collider {
public:
    Vector2 size() const { return _size; }
    void set_size(Vector2 size);
    CapsuleDirection direction() const { return _direction; }
    void set_direction(CapsuleDirection direction);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vector2 _size{0.5f, 1};
    CapsuleDirection _direction = CapsuleDirection::Vertical;
};

}  // namespace engine
