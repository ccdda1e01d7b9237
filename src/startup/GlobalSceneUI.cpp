/*
 * Ties the canvas's three references to their keys in the scene data, which is what the header's
 * getters return.
 */
#include "startup/GlobalSceneUI.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GlobalSceneUI);

void GlobalSceneUI::Reflect(engine::Reflector& r) {
    r("_loading", _loading)("_fpsCounter", _fpsCounter)("_screenShotImage", _screenShotImage);
}

}  // namespace morvella
