#pragma once
// A rectangle collider, centred on its offset. Its size may change every step (the activation
// box follows the camera) without ending the touches it keeps.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Width and height in the object's local space, metres before scaling.
    Vector2 size() const { return _size; }
    void set_size(Vector2 size);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vector2 _size{1, 1};
};

}  // namespace engine
