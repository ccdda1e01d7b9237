#pragma once
// A scene named in data; converts to and from its name. Nothing in the game uses it.

#include <string>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"

namespace morvella::Olvend {

class SceneObject {
public:
    SceneObject() = default;
    SceneObject(std::string name) : sceneName(std::move(name)) {}  // NOLINT: converts from a name
    operator const std::string&() const { return sceneName; }      // NOLINT: and back
    /// The loaded scene with that name (invalid when none).
    engine::Scene Scene() const { return engine::SceneManager::GetSceneByName(sceneName); }
    void Reflect(engine::Reflector& r) { r("sceneName", sceneName); }

    std::string sceneName;
};

}  // namespace morvella::Olvend
