#pragma once
// A developer scene's buttons load a scene by name straight through the engine (not the
// scene-change service), replacing the loaded scenes but the global one, which the run keeps
// for life (its managers and the quit save live there).
//
//   button: "_onClick": [{"target": "DebugTitle", "method": "LoadScene", "argument": "Map"}]

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class DebugTitle : public engine::Component {
public:
    static constexpr const char* kKeptSceneName = "GlobalScene";
    /// An unknown scene is logged and nothing changes.
    void LoadScene(const std::string& sceneName);
};

}  // namespace morvella
