/*
 * Applies each drag to the body the prototype's player manager holds at that moment, and drops the
 * drag when there is no manager or no body.
 */
#include "devtools/PrototypeDragForce.h"

#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void PrototypeDragForce::OnDragging(engine::Vector2 drag) {
    prototype::PlayerManager* manager = prototype::PlayerManager::instance();
    // With a scale of 3, a drag of (2, -1) becomes a force of (6, -3).
    if (engine::Rigidbody* body = manager ? manager->playerObjectRb2d() : nullptr)
        body->AddForce(drag * _forceScale);
}

void PrototypeDragForce::Reflect(engine::Reflector& r) {
    r("_forceScale", _forceScale);
}

MV_REGISTER_COMPONENT(PrototypeDragForce);
MV_REGISTER_VALUE_HANDLER(PrototypeDragForce, OnDragging);

}  // namespace morvella
