#pragma once
// The stage's one entry to the player's controls: every falling object reaches the head's fall
// velocity through it (`instance()->velocityAdjuster()`), so each stage scene holds one.

#include "chain/MVVelocityAdjuster.h"
#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVPlayerControlsSystem : public Global::Singleton<MVPlayerControlsSystem> {
public:
    /// Null when unset or destroyed.
    MVVelocityAdjuster* velocityAdjuster() const { return _velocityAdjuster.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVVelocityAdjuster> _velocityAdjuster;
};

}  // namespace morvella
