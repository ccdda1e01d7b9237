#pragma once
// The second scene loader: one change at a time through the fader's combined fade, whose
// mid-step unloads the recorded scenes and loads the next one additively. Nothing in the game
// calls it.

#include <memory>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/streams/Stream.h"
#include "startup/SceneLoaderSettings.h"
#include "startup/TransitionController.h"

namespace morvella {

class SceneLoader : public Global::Singleton<SceneLoader> {
public:
    /// A ring of scene names. Nothing uses it.
    class SceneLog {
    public:
        /// `capacity` must be above 0 (else std::invalid_argument).
        explicit SceneLog(int capacity);
        void Add(const std::string& sceneName);
        bool Exists(const std::string& sceneName) const;

    private:
        std::vector<std::string> _names;
        int _pointer = 0;
    };

    SceneLoader() { _unloadedSceneNamesOnTransition.reserve(8); }

    std::shared_ptr<SceneLoaderSettings> Settings;
    engine::Ref<TransitionController> Transition;

    /// Unless `allowMulti`, a scene already loaded is not loaded again.
    void LoadScene(const std::string& sceneName, bool needUnloadOnTransition, bool allowMulti);
    /// False while a change runs. The change always fades in by itself.
    bool TransitScene(const std::string& sceneName, bool enableAutoFadeIn);
    void OnLoadedScene(engine::Scene scene) {}
    /// The names of the changes asked for.
    engine::Observable<std::string> willTransitSceneObservable() const {
        return _willTransitScene.AsObservable();
    }

    void Reflect(engine::Reflector& r) override { r("Settings", Settings)("Transition", Transition); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine MidStep();

    std::vector<std::string> _unloadedSceneNamesOnTransition;
    std::string _willTransitSceneName;
    bool _isLoading = false;
    engine::RoutineHandle _transitionRoutine;
    engine::Subject<std::string> _willTransitScene;
    int _sceneLoadedListener = 0;
};

}  // namespace morvella
