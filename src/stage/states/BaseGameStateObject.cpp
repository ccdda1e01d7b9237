/*
 * Holds what the stage's states share: a handle to the stage they were entered from, and
 * null-tolerant lookups of audio settings, selected level and speed lines. Derived states call
 * this OnEnter and Reflect first, then add their own work.
 */
#include "stage/states/BaseGameStateObject.h"

#include "audio/MVAudioSettings.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/camera/SpeedLineEffect.h"
#include "stage/levels/LevelSettings.h"

namespace morvella {

MV_REGISTER_ASSET(BaseGameStateObject);

void BaseGameStateObject::Reflect(engine::Reflector& r) {
    r("_enableScreenshot", _enableScreenshot)("_screenshotDelayMin", _screenshotDelayMin, {0, 60})(
        "_screenshotDelayMax", _screenshotDelayMax, {0, 60});
}

void BaseGameStateObject::OnEnter(GameMain& gameMain) {
    _gameMain.Reset(&gameMain);
}

std::shared_ptr<MVAudioSettings> BaseGameStateObject::AudioSettings() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->audioSettings() : nullptr;
}

std::shared_ptr<LevelSettings> BaseGameStateObject::SelectedLevel() {
    const MVGameSettings* settings = MVGameSettings::main();
    // The conditional yields a temporary, which this reference keeps alive until the function
    // returns.
    const auto& waypoints = settings ? settings->waypointDataList() : nullptr;
    return waypoints ? waypoints->selectedLevel<LevelSettings>() : nullptr;
}

void BaseGameStateObject::SetSpeedLinesActive(bool active) {
    // Inactive objects must be searched too, or lines switched off by an earlier call could not be
    // found and switched on again.
    if (SpeedLineEffect* lines = engine::FindFirstObjectOfType<SpeedLineEffect>(true))
        lines->sceneObject()->SetActive(active);
}

}  // namespace morvella
