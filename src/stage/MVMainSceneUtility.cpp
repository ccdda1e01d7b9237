/*
 * Forwards both calls to MVWorldSettings, which holds the installed source, so this class has no
 * state itself.
 */
#include "stage/MVMainSceneUtility.h"

#include "chain/MVWorldSettings.h"

namespace morvella {

std::shared_ptr<MVWorldSettings> MVMainSceneUtility::GetWorldSettings() {
    return MVWorldSettings::Current();
}

void MVMainSceneUtility::set_stageWorldSettingsSource(WorldSettingsSource source) {
    MVWorldSettings::set_stageSource(std::move(source));
}

}  // namespace morvella
