#pragma once
// World-space taps of the primary mouse button: one at each press, where it went down.

#include "core/input/ITapEventProvider.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace morvella {

class TapEventProvider : public engine::Component, public ITapEventProvider {
public:
    engine::Observable<TapEventData> Tap() const override { return _tap.AsObservable(); }

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    engine::Subject<TapEventData> _tap;
};

}  // namespace morvella
