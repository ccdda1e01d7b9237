#include "startup/bundles/SceneUnloadOperation.h"

namespace morvella::ABL {

SceneUnloadOperation::SceneUnloadOperation(std::string sceneName,
                                           std::shared_ptr<engine::AsyncOperation> unloadOp)
    : SceneLoadOperation(std::move(sceneName), engine::LoadSceneMode::Single) {
    _loadSceneOp = std::move(unloadOp);
    if (!_loadSceneOp) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
    }
}

bool SceneUnloadOperation::Update() {
    if (_isDone) return false;
    _progress = _loadSceneOp->progress();
    // The engine's unload reports progress only as it finishes; waiting for it to be done
    // means the scene's objects are gone when this operation says so.
    if (!_loadSceneOp->isDone()) return true;
    _isDone = true;
    _status = _loadSceneOp->succeeded() ? LoadOperationStatus::Successed
                                        : LoadOperationStatus::InvalidArgumentsErrorOccurred;
    return false;
}

void SceneUnloadOperation::SetAllowSceneActivation(bool allow) {
    if (_loadSceneOp) _loadSceneOp->set_allowSceneActivation(allow);
}

}  // namespace morvella::ABL
