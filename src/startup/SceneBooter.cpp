/*
 * Runs the boot in two stages that share one report kept by the engine. DoPreprocessBoot, called
 * before the first scene, decides whether to boot and which scene follows, and may swap the boot
 * scene in. Start then launches Boot, which reads that report, prepares the scene loader, awaits
 * the loads and the first change, and unloads the boot scene. The report has to live outside the
 * component, since the hook runs before any booter has started.
 */
#include "startup/SceneBooter.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/WaitForRoutine.h"

namespace morvella {
namespace {

const engine::Logger log{"startup"};

/// The hook's decision, kept by the running engine.
struct BootReport final : engine::EngineModule {
    SceneBooter::PreprocessReport report;
};

// The module is created on first use, so reading the report before the hook has run gives the
// default: no boot and an empty scene name.
SceneBooter::PreprocessReport& Report() {
    return engine::Engine::Current().GetOrCreateModule<BootReport>()->report;
}

}  // namespace

MV_REGISTER_COMPONENT(SceneBooter);

void SceneBooter::Reflect(engine::Reflector& r) {
    r("_ablInit", _ablInit)("_preparingSceneNames", _preparingSceneNames);
}

void SceneBooter::InstallBootHook() {
    engine::SceneManager::AddBeforeFirstSceneHook(&SceneBooter::DoPreprocessBoot);
}

const SceneBooter::PreprocessReport& SceneBooter::report() {
    return Report();
}

void SceneBooter::DoPreprocessBoot() {
    // Assumes a boot and withdraws it where needed. A first scene named BootScene leads to
    // StartUp, one named Town under Assets/Scenes leads back to Town, and one from elsewhere runs
    // without a boot.
    PreprocessReport report{true, {}};
    engine::Scene first = engine::SceneManager::GetActiveScene();
    if (first.name() == bootSceneName) {
        report.nextSceneName = startUpSceneName;
    } else if (first.path().starts_with(enableDirectory)) {
        report.nextSceneName = first.name();
    } else {
        report.doPostprocess = false;
    }
    // True when the program was started on a project scene. Its name is already in the report, so
    // replacing it with the boot scene loses nothing.
    if (report.doPostprocess && !engine::SceneManager::GetSceneByName(bootSceneName).IsValid()) {
        if (engine::SceneManager::SceneExists(bootSceneName)) {
            engine::SceneManager::LoadScene(bootSceneName, engine::LoadSceneMode::Single);
        } else {
            log.Warning("There is no {} to boot from; {} runs on its own", bootSceneName, first.name());
            report.doPostprocess = false;
        }
    }
    // Stored last, so the report includes a boot called off because the boot scene does not exist.
    Report() = report;
}

void SceneBooter::Start() {
    StartRoutine(Boot());
}

engine::Routine SceneBooter::Boot() {
    // Boot runs on this object and later unloads the scene it came from; without this the object
    // would go with that scene, and the routine with it.
    engine::SceneManager::DontDestroyOnLoad(sceneObject());
    PreprocessReport report = Report();
    if (report.doPostprocess) {
        if (ABL::ABLInit* init = _ablInit.get()) {
            // Not awaited: the initialisation runs on its own component while the boot goes on.
            init->StartRoutine(init->InitializeABL());
        } else {
            log.Warning("The booter has no ABLInit; scene operations are polled by a plain ABL object");
            ABL::ABLInit::CreatePoller();
        }
        // Kept as a reference and tested again after the first await, because the loader could be
        // destroyed while this routine is suspended.
        engine::Ref<SelectiveSceneLoader> loader = SelectiveSceneLoader::instance();
        if (!loader) {
            log.Warning("There is no SelectiveSceneLoader in {}; the boot ends here", bootSceneName);
        } else {
            engine::SceneManager::DontDestroyOnLoad(loader->sceneObject());
            // Taken before the first load and kept through the first change, so changes asked for
            // by others cannot cut in.
            SelectiveSceneLoader::Hold hold = loader->HoldTransitions();
            for (const std::string& name : _preparingSceneNames) loader->AddLoadSceneList(name, false);
            co_await WaitForRoutine(loader->StartRoutine(loader->LoadScenesCoroutine()));
            if (loader)
                co_await WaitForRoutine(
                    loader->StartRoutine(loader->TransitSceneCoroutine(report.nextSceneName, {})));
            // Callers may change scenes as soon as the first change has ended.
            hold.Release();

            co_await engine::NextFrame();
            auto unload = engine::SceneManager::UnloadSceneAsync(bootSceneName);
            // Skips the wait when the unload is already finished. The lambda may refer to `unload`
            // because it stays in the coroutine's frame.
            if (!unload->isDone()) co_await engine::WaitUntil([&unload] { return unload->isDone(); });
        }
    }
    // Also reached when there was no boot to run or no loader was found, so the booter does not
    // linger.
    engine::Destroy(sceneObject());
}

}  // namespace morvella
