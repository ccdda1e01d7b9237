/*
 * While the button is held, the body is sent every frame to the pointer's place in the camera's
 * view.
 */
#include "devtools/KinematicMouseMove.h"

#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(KinematicMouseMove);

void KinematicMouseMove::Reflect(engine::Reflector& r) {
    r("_body", _body);
}

void KinematicMouseMove::Start() {
    _camera = engine::Camera::main();
}

void KinematicMouseMove::Update() {
    engine::Rigidbody* body = _body.get();
    engine::Camera* camera = _camera.get();
    if (!body || !camera || !engine::Input::GetMouseButton(1)) return;
    // Only the ray's origin is used, not its direction; that gives the pointed-at x, y at every
    // depth when an orthographic camera looks along z.
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    body->MovePosition({ray.origin.x, ray.origin.y});
}

}  // namespace morvella
