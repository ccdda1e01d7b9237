#pragma once
// A polled load or unload of one scene, wrapping the engine's asynchronous scene operation.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "startup/bundles/ResourceOperation.h"

namespace morvella::ABL {

class SceneLoadOperation : public ResourceOperation {
public:
    SceneLoadOperation(std::string sceneName, engine::LoadSceneMode mode)
        : _sceneName(std::move(sceneName)), _loadSceneMode(mode) {}

    const std::string& sceneName() const { return _sceneName; }
    engine::LoadSceneMode loadSceneMode() const { return _loadSceneMode; }
    /// The engine's operation; null until started, and for a scene that could not be started.
    const std::shared_ptr<engine::AsyncOperation>& loadSceneOp() const { return _loadSceneOp; }

    /// Holds back (false) or lets through (true) the scene's activation once it has loaded.
    virtual void SetAllowSceneActivation(bool allow) = 0;

protected:
    std::string _sceneName;
    engine::LoadSceneMode _loadSceneMode;
    std::shared_ptr<engine::AsyncOperation> _loadSceneOp;
};

}  // namespace morvella::ABL
