#pragma once
// The base of the first scene loader: records itself as `Instance` when it wakes; its
// operations do nothing. Nothing in the game calls it.

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseSceneLoader : public engine::Component {
public:
    static BaseSceneLoader* Instance() { return _instance.get(); }

    virtual void LoadScene(const std::string& sceneName, bool needUnloadAtTransition) {}
    virtual void TransitScene(const std::string& sceneName) {}
    virtual void AddUnloadedSceneNamesAtTransition(const std::string& sceneName) {}

protected:
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<BaseSceneLoader> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseSceneLoader instance", [] { _instance.Reset(); });
};

}  // namespace morvella
