#pragma once
// World-space swipes of a single finger (the map pans with them). A swipe begins when one
// finger alone touches down while `_higherEventSystem` (if set) has nothing selected, and
// ends in the first frame with another touch count: the one after the finger lifted, or the
// one a second finger came down. Switched off mid-swipe, it forgets the swipe without an end.

#include "core/input/ISwipeEventProvider.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UI.h"

namespace morvella {

class TouchSwipeObserver : public engine::Component, public ISwipeEventProvider {
public:
    engine::Observable<SwipeEventData> Swipe() const override { return _swipe.AsObservable(); }
    engine::Observable<engine::Vector2> StartSwipe() const override { return _startSwipe.AsObservable(); }
    engine::Observable<SwipeEventData> EndSwipe() const override { return _endSwipe.AsObservable(); }

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera = camera; }
    engine::EventSystem* higherEventSystem() const { return _higherEventSystem.get(); }
    void set_higherEventSystem(engine::EventSystem* system) { _higherEventSystem = system; }
    engine::Vector2 startPosition() const { return _startPosition; }
    engine::Vector2 prevPosition() const { return _prevPosition; }
    engine::Vector2 currentPosition() const { return _currentPosition; }
    float deltaTime() const { return _deltaTime; }
    bool swiping() const { return _swiping; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDisable() override { _swiping = false; }

private:
    void Frame();

    engine::Ref<engine::Camera> _targetCamera;
    engine::Ref<engine::EventSystem> _higherEventSystem;
    engine::Subject<SwipeEventData> _swipe;
    engine::Subject<engine::Vector2> _startSwipe;
    engine::Subject<SwipeEventData> _endSwipe;
    engine::Vector2 _startPosition;
    engine::Vector2 _prevPosition;
    engine::Vector2 _currentPosition;
    float _deltaTime = 0;
    bool _swiping = false;
};

}  // namespace morvella
