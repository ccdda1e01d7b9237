#pragma once
// Scenes a run keeps for life: marked, a loaded scene stays loaded through single-mode loads
// (SceneManager::LoadScene and LoadSceneAsync), as the objects of DontDestroyOnLoad do; an
// explicit unload still unloads it.

#include "engine/scene/Scene.h"

namespace engine {

class SceneKeeping {
public:
    /// Nothing for an invalid scene.
    static void KeepOnSingleLoad(Scene scene, bool keep = true);
    static bool IsKeptOnSingleLoad(Scene scene);
};

}  // namespace engine
