#include "stage/MVMainSceneUtility.h"

#include "chain/MVWorld.h"
#include "chain/MVWorldSettings.h"

namespace morvella {

std::shared_ptr<MVWorldSettings> MVMainSceneUtility::GetWorldSettings() {
    if (const MVWorld* world = MVWorld::Instance()) return world->settings();
    return _stageSource ? _stageSource() : nullptr;
}

void MVMainSceneUtility::set_stageWorldSettingsSource(WorldSettingsSource source) {
    _stageSource = std::move(source);
}

}  // namespace morvella
