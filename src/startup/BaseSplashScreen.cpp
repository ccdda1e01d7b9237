/*
 * The lone co_return makes Show a coroutine, so a caller can await a splash that does nothing.
 */
#include "startup/BaseSplashScreen.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseSplashScreen);

engine::Routine BaseSplashScreen::Show() {
    co_return;
}

}  // namespace morvella
