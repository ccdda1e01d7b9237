#pragma once
// Screen-space swipes of one finger, shared with the other touch consumers through
// MultiTouchInput. It claims a free finger that touches down inside the viewport filter while
// the predicate (if any) holds, follows it every frame and frees it when it ends (lifted,
// cancelled or gone). A touch that begins over the interface of `_higherEventSystem` is left
// alone: nothing is published, recorded or claimed for it. Switched off or destroyed mid-swipe,
// it frees its finger without an end.

#include "core/input/BaseSwipeObserver.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UI.h"

namespace morvella::Common::Inputs {

class MultiTouchSwipeObserver : public Bases::BaseSwipeObserver {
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

    const Predicate& predicate() const { return _predicate; }
    void set_higherEventSystem(engine::EventSystem* system) { _higherEventSystem = system; }
    void set_isViewportFilterEnable(bool enable) { _isViewportFilterEnable = enable; }
    /// Viewport units: fractions of the screen from its bottom-left.
    void set_viewportFilterRect(engine::Rect rect) { _viewportFilterRect = rect; }
    /// -1 while it follows no finger.
    int targetFingerID() const { return _targetFingerID; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDisable() override { LetGo(); }
    void OnDestroy() override { LetGo(); }

private:
    void Frame();
    void LetGo();
    SwipeEventData_v2 Data() const { return {_startPosition, _prevPosition, _currentPosition}; }

    engine::Ref<engine::EventSystem> _higherEventSystem;
    bool _isViewportFilterEnable = true;
    engine::Rect _viewportFilterRect{0, 0, 1, 1};
    engine::Subject<SwipeEventData_v2> _began;
    engine::Subject<SwipeEventData_v2> _ended;
    engine::Subject<SwipeEventData_v2> _pressed;
    int _targetFingerID = -1;
    engine::Vector2 _startPosition;
    engine::Vector2 _prevPosition;
    engine::Vector2 _currentPosition;
    Predicate _predicate;
};

}  // namespace morvella::Common::Inputs
