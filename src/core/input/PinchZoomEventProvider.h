#pragma once
// Two-finger pinches (the map zooms with them). A pinch begins when exactly two fingers are
// down, anchored at the world point midway between them at that moment, and ends in the
// first frame with another touch count. Each step's zoom is the change of the fingers'
// distance in `PinchMovement` units: pixels, fractions of the screen (the default: a tenth of
// the width reads 0.1), or pixels over `NormaliezedValue`. Needs its camera to begin.

#include "core/input/IZoomEventProvider.h"
#include "engine/input/Touch.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UI.h"

namespace morvella {

class PinchZoomEventProvider : public engine::Component, public IZoomEventProvider {
public:
    enum class Movement { RawPixels = 0, NormalizedOnScreen = 1, NormalizedOnValue = 2 };

    engine::Observable<engine::Unit> zoomBegun() const override { return _zoomBegun.AsObservable(); }
    engine::Observable<ZoomEventData> zoom() const override { return _zoom.AsObservable(); }
    engine::Observable<engine::Unit> zoomEnded() const override { return _zoomEnded.AsObservable(); }

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }
    Movement PinchMovement() const { return _pinchMovement; }
    void set_PinchMovement(Movement movement) { _pinchMovement = movement; }
    float NormaliezedValue() const { return _normaliezedValue; }
    void set_NormaliezedValue(float value) { _normaliezedValue = value; }
    void set_showDebugInfo(bool show) { _showDebugInfo = show; }
    void set_debugLabel(engine::Text* label) { _debugLabel = label; }
    bool isPinching() const { return _isPinching; }
    engine::Vector3 pinchAnchorInWorld() const { return _pinchAnchorInWorld; }
    const engine::Touch& startingTouch0() const { return _startingTouch0; }
    const engine::Touch& startingTouch1() const { return _startingTouch1; }

    /// The length of a screen difference in `PinchMovement` units.
    float AdjustedLength(engine::Vector2 difference) const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Frame();

    engine::Ref<engine::Camera> _targetCamera;
    Movement _pinchMovement = Movement::NormalizedOnScreen;
    float _normaliezedValue = 100;
    engine::Subject<engine::Unit> _zoomBegun;
    engine::Subject<ZoomEventData> _zoom;
    engine::Subject<engine::Unit> _zoomEnded;
    bool _isPinching = false;
    engine::Vector3 _pinchAnchorInWorld;
    engine::Touch _startingTouch0;
    engine::Touch _startingTouch1;
    bool _showDebugInfo = false;
    engine::Ref<engine::Text> _debugLabel;
};

}  // namespace morvella
