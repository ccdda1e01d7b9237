/*
 * Merges the click streams of several buttons into one, so a listener needs a single subscription.
 */
#include "map/WayPointMessageOperator.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(WayPointMessageOperator);

void WayPointMessageOperator::Reflect(engine::Reflector& r) {
    r("belongedButtons", _belongedButtons);
}

void WayPointMessageOperator::Start() {
    for (const engine::Ref<BaseWayPoint>& entry : _belongedButtons) {
        BaseWayPoint* button = entry.get();
        // Subscribing to itself would send each message round again without end.
        if (!button || button == this) continue;
        // Tying the subscription to this component matters because the callback uses a bare this.
        button->GetClickObservable()
            .Subscribe([this](const std::string& message) { _click.OnNext(message); })
            .AddTo(this);
    }
}

}  // namespace morvella
