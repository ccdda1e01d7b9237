#pragma once
// The stage's instance registry: objects made during a run register here so that the game
// states and the ending can destroy them in bulk. `Instance()` is the registry that woke
// last, read as null once it has been freed. This base does nothing with what it is given.

#include <functional>
#include <string_view>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace morvella {

class BaseInstanceDestroyer : public engine::Component {
public:
    using Predicate = std::function<bool(engine::SceneObject&)>;

    static BaseInstanceDestroyer* Instance() { return _instance.get(); }

    virtual void Regist(engine::SceneObject* object) {}
    virtual void DestroyInstances(std::string_view tag) {}
    virtual void DestroyInstances(const Predicate& predicate) {}

protected:
    void Awake() override { _instance.Reset(this); }

private:
    static inline engine::Ref<BaseInstanceDestroyer> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseInstanceDestroyer instance", [] { _instance.Reset(); });
};

}  // namespace morvella
