/*
 * Waits for the timer's time-over event and then destroys its own object, not the timer's; without
 * a timer it does nothing.
 */
#include "core/visibles/InvisibleTimerDestroyer.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(InvisibleTimerDestroyer);

void InvisibleTimerDestroyer::Start() {
    if (!_timer) return;
    _timer->GetTimeOverObservable()
        .Subscribe([this](engine::SceneObject*) { MVGlobalUtility::Destroy(sceneObject()); })
        .AddTo(this);
}

}  // namespace morvella
