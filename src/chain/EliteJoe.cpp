/*
 * Filters a collision by the link flag and resolves the object hit to its PeltoCharacter, without
 * changing that character.
 */
#include "chain/EliteJoe.h"

#include "chain/PeltoCharacter.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void EliteJoe::OnCollisionJoe(const engine::Collision& collision) {
    // The flag is off by default, so the collision is not even inspected unless the scene data
    // turns it on.
    if (!_canDisconnectLink) return;
    engine::SceneObject* other = collision.sceneObject();
    [[maybe_unused]] PeltoCharacter* character = other ? other->GetComponent<PeltoCharacter>() : nullptr;
}

void EliteJoe::Reflect(engine::Reflector& r) {
    r("canDisconnectLink", _canDisconnectLink);
}

MV_REGISTER_COMPONENT(EliteJoe);

}  // namespace morvella
