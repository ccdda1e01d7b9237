/*
 * Decides for each new contact whether the hit cuts a character out of the chain. The checks run
 * as early returns: the global switch, a character with a contact point, its place in the chain,
 * then angle or speed. A hit that passes them all disconnects the character first and pushes it
 * second, so the impulse acts on a body already released.
 */
#include "chain/DisconnectionCollision.h"

#include <cmath>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void DisconnectionCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (!MVRuntimeData::CanDisconnectCharacters()) return;
    engine::SceneObject* other = collision.sceneObject();
    PeltoCharacter* character = other ? other->GetComponent<PeltoCharacter>() : nullptr;
    if (!character || collision.contactCount() < 1) return;

    const engine::ContactPoint& contact = collision.GetContact(0);
    const engine::Vector2 r = contact.relativeVelocity;
    const engine::Vector2 n = contact.normal;
    const float s = std::sqrt(r.x * r.x + r.y * r.y);

    MorvellaManager* manager = MorvellaManager::instance();
    const int i = manager ? manager->GetCharacterIndexInOrdered(character) : -1;
    if (i < 0) return;
    // With 9 connections and a threshold of 0.5 the bound is 4.5: indices 0 to 4 are spared, 5 and
    // up can be cut.
    if (static_cast<float>(i) < static_cast<float>(MVRuntimeData::ConnectionCount()) * _connectionThreshold)
        return;

    // Dividing by the speed leaves the cosine of the angle to the normal, so the angle test
    // ignores how hard the hit was. Zero speed counts as 0, which is not below the default
    // threshold.
    const float dot = s > 0 ? (r.x * n.x + r.y * n.y) / s : 0;
    if (!(dot < _angleThreshold || s > _velocityThreshold)) return;

    character->Disconnect();
    engine::Rigidbody* body = character->myRb2d() ? character->myRb2d() : character->rb2d();
    if (!body) return;
    const engine::Vector3 d = character->transform().position() - transform().position();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Nearly coincident positions give a zero direction, and so no push, instead of a division by
    // almost zero.
    const engine::Vector2 direction =
        length > 1e-5f ? engine::Vector2{d.x / length, d.y / length} : engine::Vector2{};
    const engine::Vector2 hit = collision.relativeVelocity();
    // A relative velocity of (3, 4) adds 5 to the base, 105 by default.
    const float push = _addForceAtDisconnection + std::sqrt(hit.x * hit.x + hit.y * hit.y);
    body->AddForce(direction * push, engine::ForceMode::Impulse);
}

void DisconnectionCollision::Reflect(engine::Reflector& r) {
    r("connectionThreshold", _connectionThreshold)("angleThreshold", _angleThreshold);
    r("velocityThreshold", _velocityThreshold)("addForceAtDisconnection", _addForceAtDisconnection);
    r("canDisconnectOutsideCamera", _canDisconnectOutsideCamera);
}

MV_REGISTER_COMPONENT(DisconnectionCollision);

}  // namespace morvella
