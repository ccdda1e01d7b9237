#include "stage/states/BaseGameStateObject.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"

namespace morvella {

MV_REGISTER_ASSET(BaseGameStateObject);

void BaseGameStateObject::Reflect(engine::Reflector& r) {
    r("_enableScreenshot", _enableScreenshot)("_screenshotDelayMin", _screenshotDelayMin)(
        "_screenshotDelayMax", _screenshotDelayMax);
}

void BaseGameStateObject::OnEnter(GameMain& gameMain) {
    _gameMain.Reset(&gameMain);
}

}  // namespace morvella
