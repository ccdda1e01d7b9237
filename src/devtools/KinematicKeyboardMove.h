#pragma once
// Development only: moves a kinematic body by the arrow keys (the "Horizontal" and "Vertical"
// axes), `_moveScale` units a second at full tilt.
//
//   {"type": "KinematicKeyboardMove", "_body": "Block", "_moveScale": 10}

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace morvella {

class KinematicKeyboardMove : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _body;
    float _moveScale = 10;
};

}  // namespace morvella
