/*
 * Visibility events only set a flag; the per-frame update adds time while that flag is off and
 * fires when the limit is crossed. Without an observer the flag stays off and the time simply
 * runs.
 */
#include "core/visibles/InvisibleTimer.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(VisibleObserver);
MV_REGISTER_COMPONENT(InvisibleTimer);

void InvisibleTimer::Start() {
    if (!_visibleObserver) return;
    _visibleObserver->GetBecameVisibleObservable()
        .Subscribe([this](engine::SceneObject*) {
            _isVisible = true;
            if (_timerType == TimerType::ClearAtVisible) _elapsed = 0;
        })
        .AddTo(this);
    _visibleObserver->GetBecameInvisibleObservable()
        .Subscribe([this](engine::SceneObject*) { _isVisible = false; })
        .AddTo(this);
}

void InvisibleTimer::Update() {
    // After firing, _elapsed stays at or above _time, which blocks a second report until
    // ClearAtVisible resets it.
    if (_isVisible || _elapsed >= _time) return;
    _elapsed += engine::Time::deltaTime();
    if (_elapsed < _time) return;
    _timeOver.OnNext(sceneObject());
    if (_destroyOnFinish) MVGlobalUtility::Destroy(sceneObject());
}

}  // namespace morvella
