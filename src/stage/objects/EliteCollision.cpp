#include "stage/objects/EliteCollision.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(EliteCollision);

void EliteCollision::Reflect(engine::Reflector& r) {
    r("bounce", bounce);
}

void EliteCollision::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* incoming = collision.rigidbody();
    if (!incoming) return;
    const float size = collision.relativeVelocity().magnitude() * bounce;
    // A contact normal points from the incoming collider towards this one: push the other way.
    for (const engine::ContactPoint& contact : collision.contacts())
        incoming->AddForce(contact.normal * -size, engine::ForceMode::Impulse);
}

}  // namespace morvella
