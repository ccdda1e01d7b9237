/*
 * Polls the scroll axis in every update and turns strong enough readings into zoom steps, through
 * a subscription that Start makes and ties to this component.
 */
#include "core/input/ScrollZoomEventProvider.h"

#include <cmath>

#include "core/input/WorldPointer.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScrollZoomEventProvider);

void ScrollZoomEventProvider::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("mouseScrollInput", _mouseScrollInput)("threshold", _threshold);
}

void ScrollZoomEventProvider::Start() {
    engine::UpdateStream::EveryUpdate()
        .Subscribe([this] {
            if (!isActiveAndEnabled()) return;
            const float value = engine::Input::GetAxis(_mouseScrollInput);
            // Strict comparison: at the default 0.05 a reading of 0.05 is ignored, while -0.1
            // passes and keeps its sign.
            if (std::abs(value) > _threshold) _zoom.OnNext({WorldPointer::Mouse(_targetCamera.get()), value});
        })
        .AddTo(this);
}

}  // namespace morvella
