#pragma once
// Sits beside a renderer and reports its object when the renderer comes into any camera's view
// and when it leaves every camera's view.

#include "engine/render/VisibilityReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Stream.h"

namespace morvella {

class VisibleObserver : public engine::Component, public engine::IVisibilityReceiver {
public:
    engine::Observable<engine::SceneObject*> GetBecameVisibleObservable() const {
        return _becameVisible.AsObservable();
    }
    engine::Observable<engine::SceneObject*> GetBecameInvisibleObservable() const {
        return _becameInvisible.AsObservable();
    }

    void OnBecameVisible() override { _becameVisible.OnNext(sceneObject()); }
    void OnBecameInvisible() override { _becameInvisible.OnNext(sceneObject()); }

private:
    engine::Subject<engine::SceneObject*> _becameVisible;
    engine::Subject<engine::SceneObject*> _becameInvisible;
};

}  // namespace morvella
