#pragma once
// A scene load that first waits for the bundle holding the scene, then starts the engine's
// load. An activation hold asked for before the bundle arrives is applied when the load starts.

#include <memory>

#include "startup/bundles/ABLoadOperation.h"
#include "startup/bundles/SceneLoadOperation.h"

namespace morvella::ABL {

class SceneLoadFromABOperation final : public SceneLoadOperation {
public:
    SceneLoadFromABOperation(std::string sceneName, engine::LoadSceneMode mode,
                             std::shared_ptr<ABLoadOperation> abLoadOperation);

    const std::shared_ptr<ABLoadOperation>& abLoadOperation() const { return _abLoadOperation; }

    bool Update() override;
    void SetAllowSceneActivation(bool allow) override;
    /// Ends the wait: done, the bundle operation disposed and dropped (the status stays).
    void Dispose() override;

private:
    bool Finish(LoadOperationStatus status);

    std::shared_ptr<ABLoadOperation> _abLoadOperation;
    bool _willAllowSceneActivation = true;
};

}  // namespace morvella::ABL
