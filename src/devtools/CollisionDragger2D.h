#pragma once
// Development only: drags a body with the left mouse button. A press picks the body under
// the mouse (the main camera's ray through it, cast 100 units against `_layer`; a camera that
// looks along z gives a point test); while it is held the body is pushed each frame towards
// the world point under the mouse, from where it will be a second from now: the impulse is
// d × `_force` × gain, d = target − (centre of mass + velocity + gravity), gain rising from
// `_min` to `_max` as |d| goes from 0 to 10 units.
//
//   {"type": "CollisionDragger2D", "_force": 10, "_layer": 256, "_min": 0, "_max": 2}

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace morvella {

class CollisionDragger2D : public engine::Component {
public:
    /// The impulse towards `target` for a body predicted at `predicted`.
    static engine::Vector2 DragImpulse(engine::Vector2 target, engine::Vector2 predicted, float force,
                                       float min, float max);
    /// Where the body will be a second from now, as far as the drag cares.
    static engine::Vector2 PredictedPoint(const engine::Rigidbody& body);

    engine::Rigidbody* draggedBody() const { return _draggedBody.get(); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    float _force = 10;
    std::uint32_t _layer = 0xFFFFFFFFu;
    float _min = 0;
    float _max = 2;
    engine::Ref<engine::Rigidbody> _draggedBody;
};

}  // namespace morvella
