#include "startup/bundles/SceneLoadFromLoadedOperation.h"

namespace morvella::ABL {

SceneLoadFromLoadedOperation::SceneLoadFromLoadedOperation(std::string sceneName, engine::LoadSceneMode mode)
    : SceneLoadOperation(std::move(sceneName), mode) {
    if (!_sceneName.empty() && engine::SceneManager::SceneExists(_sceneName))
        _loadSceneOp = engine::SceneManager::LoadSceneAsync(_sceneName, mode);
}

bool SceneLoadFromLoadedOperation::Update() {
    if (_isDone) return false;
    // No scene of that name, or a scene file the engine could not read.
    if (!_loadSceneOp || (_loadSceneOp->isDone() && !_loadSceneOp->succeeded())) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
        return false;
    }
    _progress = _loadSceneOp->progress();
    if (_progress >= 0.9f) {
        _isDone = true;
        _status = LoadOperationStatus::Successed;
    }
    // A finished load leaves the poll list at the next poll.
    return true;
}

void SceneLoadFromLoadedOperation::SetAllowSceneActivation(bool allow) {
    if (_loadSceneOp) _loadSceneOp->set_allowSceneActivation(allow);
}

}  // namespace morvella::ABL
