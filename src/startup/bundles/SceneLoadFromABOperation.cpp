/*
 * Polls a scene load in two stages: the bundle operation first, then the engine's load, which
 * starts in the poll that finds the bundle ready. Every ending reached in Update passes through
 * Finish, which records the status and lets the bundle operation go. The engine's operation is
 * kept afterwards, so a held scene can still be activated once this one is done.
 */
#include "startup/bundles/SceneLoadFromABOperation.h"

namespace morvella::ABL {

SceneLoadFromABOperation::SceneLoadFromABOperation(std::string sceneName, engine::LoadSceneMode mode,
                                                   std::shared_ptr<ABLoadOperation> abLoadOperation)
    : SceneLoadOperation(std::move(sceneName), mode), _abLoadOperation(std::move(abLoadOperation)) {}

bool SceneLoadFromABOperation::Update() {
    if (_isDone) return false;
    if (!_abLoadOperation) return Finish(LoadOperationStatus::InvalidArgumentsErrorOccurred);
    if (!_abLoadOperation->isDone()) return true;
    if (_abLoadOperation->status() != LoadOperationStatus::Successed)
        return Finish(LoadOperationStatus::LoadingAssetBundleErrorOccured);
    // The scene is looked up only after the bundle has succeeded, since the bundle is what brings
    // it.
    if (!_loadSceneOp) {
        if (_sceneName.empty() || !engine::SceneManager::SceneExists(_sceneName))
            return Finish(LoadOperationStatus::InvalidArgumentsErrorOccurred);
        _loadSceneOp = engine::SceneManager::LoadSceneAsync(_sceneName, _loadSceneMode);
        _loadSceneOp->set_allowSceneActivation(_willAllowSceneActivation);
    }
    // Tested before the progress, so a failed load cannot pass as Successed whatever progress it
    // reports.
    if (_loadSceneOp->isDone() && !_loadSceneOp->succeeded())
        return Finish(LoadOperationStatus::InvalidArgumentsErrorOccurred);
    _progress = _loadSceneOp->progress();
    // While activation is held back the engine's load stops at 0.9, so waiting for its isDone
    // could go on forever.
    if (_progress >= 0.9f) return Finish(LoadOperationStatus::Successed);
    return true;
}

bool SceneLoadFromABOperation::Finish(LoadOperationStatus status) {
    _status = status;
    Dispose();
    return false;
}

void SceneLoadFromABOperation::SetAllowSceneActivation(bool allow) {
    // Before the load starts the last value asked for is remembered; afterwards it goes straight
    // to the engine.
    if (_loadSceneOp)
        _loadSceneOp->set_allowSceneActivation(allow);
    else
        _willAllowSceneActivation = allow;
}

void SceneLoadFromABOperation::Dispose() {
    // Called from outside before the end, this leaves the status InProgress although isDone is
    // true.
    _isDone = true;
    if (_abLoadOperation) _abLoadOperation->Dispose();
    _abLoadOperation.reset();
}

}  // namespace morvella::ABL
