/*
 * Changes scenes behind a fade. TransitScene stores the wanted name, announces it and hands
 * MidStep to the fader as the step between fade-out and fade-in; MidStep loads through LoadScene,
 * which records the name for the next change to unload. The _isLoading flag joins the two sides:
 * MidStep raises it and the listener added in Awake lowers it, so Awake must have run before a
 * change.
 */
#include "startup/SceneLoader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SceneLoader);

SceneLoader::SceneLog::SceneLog(int capacity) {
    if (capacity <= 0) throw std::invalid_argument("SceneLog capacity must be above 0");
    _names.resize(static_cast<size_t>(capacity));
}

void SceneLoader::SceneLog::Add(const std::string& sceneName) {
    _names[static_cast<size_t>(_pointer)] = sceneName;
    // With capacity 3 the writes go to slots 0, 1, 2 and then 0 again, so the oldest name is
    // overwritten.
    _pointer = (_pointer + 1) % static_cast<int>(_names.size());
}

bool SceneLoader::SceneLog::Exists(const std::string& sceneName) const {
    return std::find(_names.begin(), _names.end(), sceneName) != _names.end();
}

void SceneLoader::Awake() {
    Singleton::Awake();
    _sceneLoadedListener = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene, engine::LoadSceneMode) { _isLoading = false; });
}

void SceneLoader::OnDestroy() {
    engine::SceneManager::RemoveSceneLoaded(_sceneLoadedListener);
}

void SceneLoader::LoadScene(const std::string& sceneName, bool needUnloadOnTransition, bool allowMulti) {
    if (!allowMulti && engine::SceneManager::GetSceneByName(sceneName).isLoaded()) return;
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
    if (needUnloadOnTransition) _unloadedSceneNamesOnTransition.push_back(sceneName);
}

bool SceneLoader::TransitScene(const std::string& sceneName, bool) {
    if (_transitionRoutine.IsRunning() || !Transition || !Settings) return false;
    _willTransitSceneName = sceneName;
    _willTransitScene.OnNext(sceneName);
    // The callbacks may run after this component is gone; the reference then tests false and they
    // do nothing.
    engine::Ref<SceneLoader> self(this);
    _transitionRoutine = Transition->FadeOutIn(
        Settings->fadeOutTime, Settings->fadeInTime,
        [self] { return self ? self->MidStep() : engine::Routine(); },
        [self] {
            if (self) self->_transitionRoutine = {};
        },
        true);
    return true;
}

engine::Routine SceneLoader::MidStep() {
    for (const std::string& name : _unloadedSceneNamesOnTransition)
        engine::SceneManager::UnloadSceneAsync(name);
    _unloadedSceneNamesOnTransition.clear();
    co_await engine::NextFrame();
    // Raised before the load is asked for, so a load reported at once still clears it and the wait
    // below ends.
    _isLoading = true;
    LoadScene(_willTransitSceneName, true, true);
    while (_isLoading) co_await engine::NextFrame();
}

}  // namespace morvella
