#pragma once
// Counts how long an object stays out of every camera's view (scaled time) and reports it once
// the time is reached; can remove the object. `Total` adds up every absence and fires at most
// once; `ClearAtVisible` starts again at each return to view. An object that starts off screen
// counts from its first frame.

#include "core/visibles/VisibleObserver.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class InvisibleTimer : public engine::Component {
public:
    enum class TimerType { Total = 0, ClearAtVisible = 1 };

    engine::Observable<engine::SceneObject*> GetTimeOverObservable() const {
        return _timeOver.AsObservable();
    }
    float elapsed() const { return _elapsed; }

    void Reflect(engine::Reflector& r) override {
        r("_visibleObserver", _visibleObserver)("_time", _time)("_timerType", _timerType);
        r("_destroyOnFinish", _destroyOnFinish);
    }
    void set_visibleObserver(VisibleObserver* observer) { _visibleObserver = observer; }
    void set_time(float seconds) { _time = seconds; }
    void set_timerType(TimerType type) { _timerType = type; }
    void set_destroyOnFinish(bool destroy) { _destroyOnFinish = destroy; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<VisibleObserver> _visibleObserver;
    float _time = 5;
    TimerType _timerType = TimerType::Total;
    bool _destroyOnFinish = false;
    float _elapsed = 0;
    engine::Subject<engine::SceneObject*> _timeOver;
    bool _isVisible = false;
};

}  // namespace morvella
