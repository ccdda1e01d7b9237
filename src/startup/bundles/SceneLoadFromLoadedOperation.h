#pragma once
// A scene load straight from assets/scenes (or from a bundle that is already loaded). It
// counts as done at 0.9, where the engine's load stops while activation is held back.

#include "startup/bundles/SceneLoadOperation.h"

namespace morvella::ABL {

class SceneLoadFromLoadedOperation final : public SceneLoadOperation {
public:
    /// Starts the engine's load at once, unless no scene of that name exists.
    SceneLoadFromLoadedOperation(std::string sceneName, engine::LoadSceneMode mode);

    bool Update() override;
    void SetAllowSceneActivation(bool allow) override;
};

}  // namespace morvella::ABL
