#pragma once
// Development only: while the right mouse button is held, moves a kinematic body to the point
// under the mouse (the x, y of the camera's ray through it). The camera is the main one,
// taken when it starts.
//
//   {"type": "KinematicMouseMove", "_body": "Block"}

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace morvella {

class KinematicMouseMove : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace morvella
