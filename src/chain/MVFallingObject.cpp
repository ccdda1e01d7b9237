/*
 * Steers a body's vertical speed towards a target recomputed in each physics step. The target adds
 * a speed looked up from the chain's length, the object's own offset and the adjuster's permanent
 * fall velocity. Awake draws the offset before the first step uses it.
 */
#include "chain/MVFallingObject.h"

#include "chain/MVPlayerControlsSystem.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVFallingObject::AdjustVelocityToPlayer() {
    if (!_canAdjustVelocityToPlayer || !MVRuntimeData::CanAdjustFallingVelocity()) return;
    engine::Rigidbody* body = rb2d();
    if (!MVRuntimeData::PlayerObject() || !body) return;
    // Without these the stage is not one the chain can fall in; the object is left to gravity.
    MVPlayerControlsSystem* controls = MVPlayerControlsSystem::instance();
    MVVelocityAdjuster* adjuster = controls ? controls->velocityAdjuster() : nullptr;
    if (!adjuster) return;
    const std::shared_ptr<MVWorldSettings> settings = MVWorldSettings::Current();
    if (!settings) return;

    const float n = static_cast<float>(MVRuntimeData::ConnectionCount());
    const float base = settings->connection2CharacterRelatedVelocity().InverseLerpA2B(n);
    const float own = _useUniqueVelocity ? _uniqueVelocityOffset : 0;
    const float target = base + own + adjuster->permanentVelocity().y;
    // With base 2, offset -1 and permanent velocity -10 the target is -9; a body moving at -6 gets
    // -3. As this is applied as an impulse, it closes the gap exactly for a body of mass 1.
    _adjustmentVector.y = target - body->velocity().y;
    body->AddForce(_adjustmentVector, engine::ForceMode::Impulse);
}

void MVFallingObject::Reflect(engine::Reflector& r) {
    // The base class binds its own fields; dropping this call would leave them out of the scene
    // data.
    MVWorldObject::Reflect(r);
    r("canAdjustVelocityToPlayer", _canAdjustVelocityToPlayer)("useUniqueVelocity", _useUniqueVelocity);
    r("uniqueVelocityOffsetRange", _uniqueVelocityOffsetRange)("uniqueVelocityOffset", _uniqueVelocityOffset);
}

void MVFallingObject::Awake() {
    _uniqueVelocityOffset = _uniqueVelocityOffsetRange.random();
}

void MVFallingObject::FixedUpdate() {
    AdjustVelocityToPlayer();
}

MV_REGISTER_COMPONENT(MVFallingObject);

}  // namespace morvella
