/*
 * Pushes a body's vertical speed toward a target built from the connection count, a per-object
 * offset and the adjuster's permanent velocity. The offset is drawn at wake, so objects sharing
 * the same settings can fall at different speeds, while the other terms are read afresh each step.
 */
#include "stage/scenery/RelativeVelocityAdjuster.h"

#include "chain/MVPlayerControlsSystem.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldObject.h"
#include "chain/MVWorldSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels::RelativeFallings {

void RelativeVelocityAdjuster::Reflect(engine::Reflector& r) {
    r("_selfRb2d", _selfRb2d)("_useUniqueVelocity", _useUniqueVelocity)("_uniqueVeloityRange",
                                                                        _uniqueVeloityRange);
    // Awake replaces a value loaded before it with a fresh draw from the range.
    r("_uniqueVelocity", _uniqueVelocity);
}

void RelativeVelocityAdjuster::FixedUpdate() {
    engine::Rigidbody* body = _selfRb2d.get();
    if (!MVRuntimeData::CanAdjustFallingVelocity() || !MVRuntimeData::PlayerObject() || !body) return;
    MVPlayerControlsSystem* controls = MVPlayerControlsSystem::instance();
    MVVelocityAdjuster* adjuster = controls ? controls->velocityAdjuster() : nullptr;
    const std::shared_ptr<MVWorldSettings> settings = MVWorldSettings::Current();
    if (!adjuster || !settings) return;
    const float n = static_cast<float>(MVRuntimeData::ConnectionCount());
    // The flag gates only the object's own offset; the other two terms apply either way.
    const float target = settings->connection2CharacterRelatedVelocity().InverseLerpA2B(n) +
                         (_useUniqueVelocity ? _uniqueVelocity : 0) + adjuster->permanentVelocity().y;
    // The impulse is the whole gap, not scaled by step time: target -8 at speed -5 gives -3.
    body->AddForce({0, target - body->velocity().y}, engine::ForceMode::Impulse);
}

MV_REGISTER_COMPONENT(RelativeVelocityAdjuster);

}  // namespace morvella::Levels::RelativeFallings
