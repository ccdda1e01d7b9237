/*
 * Shifts the main body on each physics step while autoMove is on and a body is set.
 */
#include "chain/nodegraph/MVKinematicObject.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVKinematicObject::FixedUpdate() {
    if (!_autoMove) return;
    engine::Rigidbody* body = GetMainRigidbody();
    if (!body) return;
    // At the default velocity (0, -4), a step of 0.02 seconds moves the body by -0.08 in y.
    body->MovePosition(body->position() + _velocity * engine::Time::fixedDeltaTime());
}

void MVKinematicObject::Reflect(engine::Reflector& r) {
    MVCommonGameObject::Reflect(r);
    r("_autoMove", _autoMove)("_velocity", _velocity);
}

MV_REGISTER_COMPONENT(MVKinematicObject);

}  // namespace morvella
