#pragma once
// The unload of one loaded scene. It is done once the engine has freed the scene's objects,
// not before; an unload of a scene still loading is done at once with InvalidArguments.

#include "startup/bundles/SceneLoadOperation.h"

namespace morvella::ABL {

class SceneUnloadOperation final : public SceneLoadOperation {
public:
    /// `unloadOp` is the engine's unload already started, or null when there is none to start.
    SceneUnloadOperation(std::string sceneName, std::shared_ptr<engine::AsyncOperation> unloadOp);

    bool Update() override;
    void SetAllowSceneActivation(bool allow) override;
};

}  // namespace morvella::ABL
