#pragma once
// The first scene loader: loads scenes additively at once and remembers the ones to unload;
// a change only stores the name. Nothing in the game calls it.

#include <memory>
#include <string>
#include <vector>

#include "startup/BaseSceneLoader.h"
#include "startup/SceneLoaderSettings.h"
#include "startup/TransitionController.h"

namespace morvella {

class DefaultSceneLoader : public BaseSceneLoader {
public:
    DefaultSceneLoader() { unloadedSceneNamesOnTransition.reserve(8); }

    std::shared_ptr<SceneLoaderSettings> Settings;
    engine::Ref<TransitionController> Transition;
    std::vector<std::string> unloadedSceneNamesOnTransition;
    std::string willTransitSceneName;

    void LoadScene(const std::string& sceneName, bool needUnloadAtTransition) override;
    void TransitScene(const std::string& sceneName) override { willTransitSceneName = sceneName; }
    void AddUnloadedSceneNamesAtTransition(const std::string& sceneName) override {
        unloadedSceneNamesOnTransition.push_back(sceneName);
    }

    void Reflect(engine::Reflector& r) override { r("Settings", Settings)("Transition", Transition); }
};

}  // namespace morvella
