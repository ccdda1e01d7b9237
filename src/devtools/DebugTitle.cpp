/*
 * Checks the requested name, marks the kept scene and then loads in single mode. The marking has
 * to come before the load, which would otherwise replace that scene too.
 */
#include "devtools/DebugTitle.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneKeeping.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(DebugTitle);
MV_REGISTER_METHOD(DebugTitle, LoadScene);

void DebugTitle::LoadScene(const std::string& sceneName) {
    if (!engine::SceneManager::SceneExists(sceneName)) {
        kLog.Warning("Debug title: there is no scene '{}'", sceneName);
        return;
    }
    engine::Scene global = engine::SceneManager::GetSceneByName(kKeptSceneName);
    // When the kept scene is not loaded, the marking is skipped and the load still goes ahead.
    if (global.IsValid()) engine::SceneKeeping::KeepOnSingleLoad(global);
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

}  // namespace morvella
