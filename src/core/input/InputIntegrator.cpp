/*
 * Chooses between the mouse and finger observers anew on each call, so nothing is cached if touch
 * support changes. Without touch both getters return the same observer, and a consumer that
 * subscribes to both hears each mouse swipe twice.
 */
#include "core/input/InputIntegrator.h"

#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(InputIntegrator);

void InputIntegrator::Reflect(engine::Reflector& r) {
    r("_mouseSwipe", _mouseSwipe)("_firstTouchSwipe", _firstTouchSwipe)("_secondTouchSwipe",
                                                                        _secondTouchSwipe);
}

Common::Inputs::Bases::BaseSwipeObserver* InputIntegrator::GetFirstSwipeObserver() const {
    return engine::Input::touchSupported() ? _firstTouchSwipe.get() : _mouseSwipe.get();
}

Common::Inputs::Bases::BaseSwipeObserver* InputIntegrator::GetSecondSwipeObserver() const {
    return engine::Input::touchSupported() ? _secondTouchSwipe.get() : _mouseSwipe.get();
}

}  // namespace morvella
