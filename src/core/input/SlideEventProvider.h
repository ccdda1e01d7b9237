#pragma once
// World-space slides of the primary mouse button: from a press (with no test against the
// interface) to the release, one step a frame. Every release publishes the end.

#include "core/input/ISlideEventProvider.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace morvella {

class SlideEventProvider : public engine::Component, public ISlideEventProvider {
public:
    engine::Observable<SlideEventData> Slide() const override { return _slide.AsObservable(); }
    engine::Observable<engine::Vector2> StartSlide() const override { return _startSlide.AsObservable(); }
    engine::Observable<SlideEventData> EndSlide() const override { return _endSlide.AsObservable(); }

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }
    engine::Vector2 startPosition() const { return _startPosition; }
    engine::Vector2 currentPosition() const { return _currentPosition; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void Frame();

    engine::Ref<engine::Camera> _targetCamera;
    engine::Subject<SlideEventData> _slide;
    engine::Subject<engine::Vector2> _startSlide;
    engine::Subject<SlideEventData> _endSlide;
    engine::Vector2 _startPosition;
    engine::Vector2 _currentPosition;
    bool _sliding = false;
};

}  // namespace morvella
