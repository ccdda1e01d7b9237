#pragma once
// A circle collider around its offset; the radius grows with the larger of the object's scales.

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void set_radius(float radius);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
