/*
 * Drives an obstacle by impulses relative to the chain's head. Start fixes the sideways impulse
 * once, and the physics step and collisions reuse it. A separate routine counts down the
 * obstacle's life while the head is far below.
 */
#include "stage/levels/ObstacleObject.h"

#include "chain/DestroyCounter.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ObstacleObject);

void ObstacleObject::Reflect(engine::Reflector& r) {
    MVWorldObject::Reflect(r);
    r("counterProcessedInterval", counterProcessedInterval)("counter", counter);
}

void ObstacleObject::Start() {
    MVWorldObject::Start();
    StartRoutine(CheckRoutine());
    if (MVWorldObject* head = MVRuntimeData::PlayerObject()) {
        const float dx = head->transform().position().x - transform().position().x;
        // The extra half keeps the impulse from being zero: dx 5 gives 5.5, dx -4 gives -4.5 and
        // dx 0 gives 0.5. Without a head it stays 0.
        _xv = dx + (dx >= 0 ? 0.5f : -0.5f);
    }
}

void ObstacleObject::FixedUpdate() {
    MVWorldObject* head = MVRuntimeData::PlayerObject();
    engine::Rigidbody* body = rb2d();
    if (!head || !body) return;
    const float headVy = head->rb2d() ? head->rb2d()->velocity().y : 0;
    // The y part is the speed still missing: head at -6 and body at -2 give -4, which closes the
    // gap in one step for a mass of 1. The x part is added at every step, so sideways speed builds
    // up.
    body->AddForce({_xv, headVy - body->velocity().y}, engine::ForceMode::Impulse);
}

void ObstacleObject::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.sceneObject();
    PeltoCharacter* character = other ? other->GetComponent<PeltoCharacter>() : nullptr;
    engine::Rigidbody* body = character ? character->rb2d() : nullptr;
    if (body) body->AddForce({_xv, 0}, engine::ForceMode::Impulse);
}

// Ends at once without a counter, and otherwise when the counter is gone. Coming back within range
// only pauses the count, as nothing here lowers it.
engine::Routine ObstacleObject::CheckRoutine() {
    while (counter.get()) {
        MVWorldObject* head = MVRuntimeData::PlayerObject();
        if (head && transform().position().y - head->transform().position().y > 15)
            counter->IncrementCounter();
        co_await engine::WaitForSeconds(counterProcessedInterval);
    }
}

}  // namespace morvella
