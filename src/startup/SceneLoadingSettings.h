#pragma once
// The scene groups a scene change loads: a main scene that becomes the active scene, and its
// sub-scenes, loaded with it or in a second batch.
//
//   {"type": "SceneLoadingSettings", "_sceneDependences": [
//     {"isLoadingSync": false, "mainSceneName": "Map", "subSceneNames": ["Map_UI", "Map_Object"]}]}

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Asset.h"

namespace morvella {

class SceneLoadingSettings : public engine::Asset {
public:
    struct SceneDependence {
        /// The main scene and the sub-scenes load in one batch.
        bool isLoadingSync = false;
        std::string mainSceneName;
        std::vector<std::string> subSceneNames;
        void Reflect(engine::Reflector& r) {
            r("isLoadingSync", isLoadingSync)("mainSceneName", mainSceneName)("subSceneNames", subSceneNames);
        }
    };

    /// The first group, in order, whose main scene is `sceneName` or whose sub-scenes hold it;
    /// null when none does.
    const SceneDependence* GetSceneDependence(std::string_view sceneName) const;
    const std::vector<SceneDependence>& sceneDependences() const { return _sceneDependences; }

    void Reflect(engine::Reflector& r) override { r("_sceneDependences", _sceneDependences); }

private:
    std::vector<SceneDependence> _sceneDependences;
};

}  // namespace morvella
