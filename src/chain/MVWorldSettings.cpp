/*
 * Chooses which stage tuning is in force and ties each map to its key in the authored file.
 */
#include "chain/MVWorldSettings.h"

#include "chain/MVWorld.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVWorldSettings);

std::shared_ptr<MVWorldSettings> MVWorldSettings::Current() {
    // A live world decides alone: if its settings are null the answer is null, and the stage
    // source is not asked.
    if (const MVWorld* world = MVWorld::Instance()) return world->settings();
    return _stageSource ? _stageSource() : nullptr;
}

void MVWorldSettings::Reflect(engine::Reflector& r) {
    r("connection2CameraSize", _connection2CameraSize);
    r("connection2PitchAtConnection", _connection2PitchAtConnection);
    r("connection2TargetVelocityCurve", _connection2TargetVelocityCurve);
    r("connection2MoveSpeed", _connection2MoveSpeed);
    r("connection2CharacterRelatedVelocity", _connection2CharacterRelatedVelocity);
    r("connection2ItemrelatedVelocity", _connection2ItemrelatedVelocity);
}

}  // namespace morvella
