#include "devtools/ChainObstacleSweeper.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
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
        const float up = manager->positionAdjuster().distance() * static_cast<float>(count) * _upTheChain;
        body->set_position({at.x + _side, at.y + up});
        _headX = at.x;
        _sweeping = true;
        _nextAt = count + _every;
    }
    body->set_velocity({-_speed, fall});
    if (body->position().x < _headX - _side) _sweeping = false;
}

MV_REGISTER_COMPONENT(ChainObstacleSweeper);

}  // namespace morvella
