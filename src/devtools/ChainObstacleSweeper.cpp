/*
 * Alternates between two states at each physics step: parked beside the head until the connection
 * count reaches the next threshold, then crossing the chain towards negative x. Both states copy
 * the head's vertical velocity, so the obstacle keeps pace with the fall.
 */
#include "devtools/ChainObstacleSweeper.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void ChainObstacleSweeper::Reflect(engine::Reflector& r) {
    r("_firstAt", _firstAt)("_every", _every)("_speed", _speed)("_side", _side)("_upTheChain", _upTheChain);
}

void ChainObstacleSweeper::FixedUpdate() {
    engine::Rigidbody* body = sceneObject()->GetComponent<engine::Rigidbody>();
    MorvellaManager* manager = MorvellaManager::instance();
    PeltoCharacter* head = manager ? manager->Underside() : nullptr;
    if (!body || !head) return;
    // Zero means not yet set, so `_firstAt` is read on the first step that has both a body and a
    // head.
    if (_nextAt == 0) _nextAt = _firstAt;
    const engine::Vector3 at = head->transform().position();
    const engine::Rigidbody* headBody = head->myRb2d() ? head->myRb2d() : head->rb2d();
    const float fall = headBody ? headBody->velocity().y : 0;
    const int count = MVRuntimeData::ConnectionCount();
    if (!_sweeping) {
        // Parked far to the side, keeping pace.
        body->set_position({at.x + _side * 4, at.y});
        body->set_velocity({0, fall});
        if (count < _nextAt) return;
        // Aimed at the character that far up the head-first order.
        const auto& order = manager->UndersideOrderedCharacters();
        // The product is cut to a whole index: 21 characters at 0.75 give 15. A part of 1 points
        // past the end, so no character is aimed at and the obstacle stays parked.
        const size_t index = static_cast<size_t>(static_cast<float>(order.size()) * _upTheChain);
        const PeltoCharacter* aim = index < order.size() ? order[index].get() : nullptr;
        if (!aim) return;
        const engine::Vector3 target = aim->transform().position();
        body->set_position({target.x + _side, target.y});
        // The head's x is frozen for the sweep's end test: from x 2 with a side of 14, the sweep
        // ends once the body is left of -12.
        _headX = at.x;
        _sweeping = true;
        // Counted from the present length, not the old threshold: a sweep begun at 24 with
        // `_every` 30 sets the next at 54.
        _nextAt = count + _every;
    }
    body->set_velocity({-_speed, fall});
    if (body->position().x < _headX - _side) _sweeping = false;
}

MV_REGISTER_COMPONENT(ChainObstacleSweeper);

}  // namespace morvella
