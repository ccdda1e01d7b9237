/*
 * A Space press draws one template at random, instantiates it at this object's position and
 * rotation, and pushes the copy if it has a rigidbody.
 */
#include "devtools/JointConnection.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(JointConnection);

void JointConnection::Reflect(engine::Reflector& r) {
    r("_throwings", _throwings)("_throwingPower", _throwingPower);
}

void JointConnection::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Throw();
}

engine::SceneObject* JointConnection::Throw() {
    if (_throwings.empty()) return nullptr;
    // The integer range must exclude its upper bound here: with three entries the index may be 0,
    // 1 or 2.
    const auto& chosen =
        _throwings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_throwings.size())))];
    // Drawing an empty slot means no throw for this press; there is no second draw.
    if (!chosen) return nullptr;
    engine::Transform& self = transform();
    engine::SceneObject* copy = engine::Instantiate(chosen, self.position(), self.rotation());
    if (auto* body = copy ? copy->GetComponent<engine::Rigidbody>() : nullptr) {
        // The z part is dropped for the 2D body: up (0, 1, 0) at power 100 gives the impulse (0,
        // 100).
        const engine::Vector3 up = self.up();
        body->AddForce(engine::Vector2{up.x, up.y} * _throwingPower, engine::ForceMode::Impulse);
    }
    return copy;
}

}  // namespace morvella
