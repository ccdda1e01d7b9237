/*
 * Finds a scene's group by walking the list in order, testing a group's main name before its
 * sub-scenes; the returned pointer leads into the list, so changing the list can invalidate it.
 */
#include "startup/SceneLoadingSettings.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(SceneLoadingSettings);

const SceneLoadingSettings::SceneDependence* SceneLoadingSettings::GetSceneDependence(
    std::string_view sceneName) const {
    for (const SceneDependence& group : _sceneDependences) {
        if (group.mainSceneName == sceneName) return &group;
        if (std::find(group.subSceneNames.begin(), group.subSceneNames.end(), sceneName) !=
            group.subSceneNames.end())
            return &group;
    }
    return nullptr;
}

}  // namespace morvella
