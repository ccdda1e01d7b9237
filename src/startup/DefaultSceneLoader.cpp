/*
 * Opens a scene on top of those already loaded and, if asked, notes its name for a later unload;
 * the base loader type is registered here too.
 */
#include "startup/DefaultSceneLoader.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseSceneLoader);
MV_REGISTER_COMPONENT(DefaultSceneLoader);

void DefaultSceneLoader::LoadScene(const std::string& sceneName, bool needUnloadAtTransition) {
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
    // Names are not checked for duplicates: loading one scene twice with the flag set lists it
    // twice.
    if (needUnloadAtTransition) AddUnloadedSceneNamesAtTransition(sceneName);
}

}  // namespace morvella
