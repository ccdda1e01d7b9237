/*
 * Watches for the left button going down in every update and publishes the world point under the
 * mouse at once, without waiting for the release.
 */
#include "core/input/TapEventProvider.h"

#include "core/input/WorldPointer.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TapEventProvider);

void TapEventProvider::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera);
}

void TapEventProvider::Awake() {
    engine::UpdateStream::EveryUpdate()
        .Subscribe([this] {
            // Tested in every update, so presses made while the component is off are dropped.
            if (isActiveAndEnabled() && engine::Input::GetMouseButtonDown(0))
                _tap.OnNext(TapEventData(WorldPointer::Mouse(_targetCamera.get())));
        })
        .AddTo(this);
}

}  // namespace morvella
