#pragma once
// The boot. Before the first scene's objects wake, the boot hook decides whether the game takes
// over and which scene comes first: "StartUp" after "BootScene", or the project scene the
// program was started on ("BootScene" is then loaded in its place). The booter in "BootScene"
// then starts the scene loader, loads the persistent "GlobalScene", makes the first change,
// unloads "BootScene" and removes itself.

#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "startup/bundles/ABLInit.h"

namespace morvella {

class SceneBooter : public engine::Component {
public:
    static constexpr const char* bootSceneName = "BootScene";
    static constexpr const char* startUpSceneName = "StartUp";
    /// The folder prefix of the project's own scene paths.
    static constexpr const char* enableDirectory = "Assets/Scenes";

    struct PreprocessReport {
        /// The booter runs its boot sequence.
        bool doPostprocess = false;
        /// The scene of the first change.
        std::string nextSceneName;
    };

    /// The boot hook: decides from the first scene, loading "BootScene" in its place when needed.
    static void DoPreprocessBoot();
    /// Registers DoPreprocessBoot with the running engine; call before the first scene loads.
    static void InstallBootHook();
    /// The decision of the last hook run (no boot before any).
    static const PreprocessReport& report();

    /// The scenes the boot loads before the first change and keeps for the whole run.
    const std::vector<std::string>& preparingSceneNames() const { return _preparingSceneNames; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Boot();

    engine::Ref<ABL::ABLInit> _ablInit;
    std::vector<std::string> _preparingSceneNames{"GlobalScene"};
};

}  // namespace morvella
