/*
 * Each frame reads two input axes and asks the referenced body to move on from its current
 * position; without a body it does nothing.
 */
#include "devtools/KinematicKeyboardMove.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(KinematicKeyboardMove);

void KinematicKeyboardMove::Reflect(engine::Reflector& r) {
    r("_body", _body)("_moveScale", _moveScale);
}

void KinematicKeyboardMove::Update() {
    engine::Rigidbody* body = _body.get();
    if (!body) return;
    const engine::Vector2 axes{engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")};
    // Frame time keeps the speed independent of frame rate: axis 1 at scale 10 over 0.02 s moves
    // 0.2 units.
    body->MovePosition(body->position() + axes * _moveScale * engine::Time::deltaTime());
}

}  // namespace morvella
