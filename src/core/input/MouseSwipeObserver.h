#pragma once
// Screen-space swipes of one mouse button. A swipe begins at a press inside the viewport
// filter, not over the interface of `_higherEventSystem`, while the predicate (if any) holds;
// it steps every frame until the button goes up. Every release publishes the end, even one
// without a press. Switched off mid-swipe it forgets the swipe, and that swipe's release
// publishes nothing.
//
//   {"type": "MouseSwipeObserver", "_targetButtonId": 0, "_viewportFilterRect": [0, 0.2, 1, 0.8]}

#include "core/input/BaseSwipeObserver.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UI.h"

namespace morvella::Common::Inputs {

class MouseSwipeObserver : public Bases::BaseSwipeObserver {
public:
    void SetPredicate(Predicate predicate) override { _predicate = std::move(predicate); }
    engine::Observable<SwipeEventData_v2> GetBeganObservable() const override {
        return _began.AsObservable();
    }
    engine::Observable<SwipeEventData_v2> GetEndedObservable() const override {
        return _ended.AsObservable();
    }
    engine::Observable<SwipeEventData_v2> GetPressedObservable() const override {
        return _pressed.AsObservable();
    }

    void set_targetButtonId(int button) { _targetButtonId = button; }
    void set_higherEventSystem(engine::EventSystem* system) { _higherEventSystem = system; }
    void set_isViewportFilterEnable(bool enable) { _isViewportFilterEnable = enable; }
    /// Viewport units: fractions of the screen from its bottom-left.
    void set_viewportFilterRect(engine::Rect rect) { _viewportFilterRect = rect; }
    bool swiping() const { return _swiping; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Frame();
    void Advance();
    SwipeEventData_v2 Data() const { return {_startPosition, _prevPosition, _currentPosition}; }

    int _targetButtonId = 0;
    engine::Ref<engine::EventSystem> _higherEventSystem;
    bool _isViewportFilterEnable = true;
    engine::Rect _viewportFilterRect{0, 0, 1, 1};
    engine::Subject<SwipeEventData_v2> _began;
    engine::Subject<SwipeEventData_v2> _ended;
    engine::Subject<SwipeEventData_v2> _pressed;
    engine::Vector2 _startPosition;
    engine::Vector2 _prevPosition;
    engine::Vector2 _currentPosition;
    Predicate _predicate;
    bool _swiping = false;
    bool _skipRelease = false;  // the release of a swipe cut short by switching off
};

}  // namespace morvella::Common::Inputs
