/*
 * Turns clicks on a button into messages on a stream; without a button nothing is published.
 */
#include "map/WayPoint.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(WayPoint);

void WayPoint::Reflect(engine::Reflector& r) {
    r("button", _button)("message", _message);
}

void WayPoint::Awake() {
    engine::Button* button = _button.get();
    if (!button) return;
    // The listener holds a reference it checks at each click, so a click after this component is
    // gone does nothing.
    engine::Ref<WayPoint> self(this);
    button->onClick().AddListener([self] {
        if (WayPoint* w = self.get()) w->_click.OnNext(w->_message);
    });
}

}  // namespace morvella
