/*
 * Publishes the scene's settings asset and its localization provider to the rest of the game, then
 * destroys its own component.
 */
#include "core/settings/GameSettingsSetter.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/settings/UserDebugSettings.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameSettingsSetter);

void GameSettingsSetter::Awake() {
    // The static slot shares ownership, so the asset outlives this component. A null reference
    // clears both mains.
    MVGameSettings::set_main(_mainGameSettings);
    LocalizationProvider::set_main(_mainGameSettings ? _mainGameSettings->localizationProvider() : nullptr);
    // Only ever switches lines on; a disabled setting leaves the current state alone.
    if (UserDebugSettings::IsDrawDebugLinesEnabled()) engine::DebugLines::set_enabled(true);
    MVGlobalUtility::Destroy(this);
}

}  // namespace morvella
