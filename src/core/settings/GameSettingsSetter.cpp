#include "core/settings/GameSettingsSetter.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameSettingsSetter);

void GameSettingsSetter::Awake() {
    MVGameSettings::set_main(_mainGameSettings);
    LocalizationProvider::set_main(_mainGameSettings ? _mainGameSettings->localizationProvider() : nullptr);
    MVGlobalUtility::Destroy(this);
}

}  // namespace morvella
