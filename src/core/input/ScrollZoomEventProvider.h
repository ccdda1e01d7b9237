#pragma once
// Zoom steps from the mouse wheel: in each frame in which the axis `mouseScrollInput` reads
// more than `threshold` either way, a step anchored at the world point under the mouse
// carrying the axis value. Sends no begin and no end.

#include <string>

#include "core/input/IZoomEventProvider.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace morvella {

class ScrollZoomEventProvider : public engine::Component, public IZoomEventProvider {
public:
    engine::Observable<engine::Unit> zoomBegun() const override { return _zoomBegun.AsObservable(); }
    engine::Observable<ZoomEventData> zoom() const override { return _zoom.AsObservable(); }
    engine::Observable<engine::Unit> zoomEnded() const override { return _zoomEnded.AsObservable(); }

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }
    const std::string& mouseScrollInput() const { return _mouseScrollInput; }
    void set_mouseScrollInput(std::string axis) { _mouseScrollInput = std::move(axis); }
    float threshold() const { return _threshold; }
    void set_threshold(float threshold) { _threshold = threshold; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    std::string _mouseScrollInput = "Mouse ScrollWheel";
    float _threshold = 0.05f;
    engine::Subject<engine::Unit> _zoomBegun;
    engine::Subject<ZoomEventData> _zoom;
    engine::Subject<engine::Unit> _zoomEnded;
};

}  // namespace morvella
