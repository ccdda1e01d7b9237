/*
 * Turns scene load and unload requests into operations, polls them and records how loads ended.
 * TryLoadScene and TryUnloadScene add an operation to the list in ABLState; Update steps each
 * entry and hands an ended one to Report, which files a load's scene name under success or error.
 * The switches and bundle names in the same state decide which kind of operation a load gets, so
 * they must be set before the request.
 */
#include "startup/bundles/ABLSceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/AssetBundleLoader.h"
#include "startup/bundles/SceneLoadFromABOperation.h"
#include "startup/bundles/SceneLoadFromLoadedOperation.h"
#include "startup/bundles/SceneUnloadOperation.h"

namespace morvella::ABL {
namespace {

const engine::Logger log{"abl"};

// Keeps names unique and in order of first arrival, so loading one scene many times does not grow
// the list.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void Report(const SceneLoadOperation& op) {
    ABLState& state = ABLState::Current();
    bool succeeded = op.status() == LoadOperationStatus::Successed;
    // An unload is not a load: it is logged as what it is and recorded nowhere.
    if (dynamic_cast<const SceneUnloadOperation*>(&op)) {
        if (succeeded)
            log.Info("Successed unloading scene {}", op.sceneName());
        else
            log.Error("Failed unloading scene {} ({})", op.sceneName(), ToString(op.status()));
        return;
    }
    if (succeeded) {
        AddOnce(state.loadedScenes, op.sceneName());
        log.Info("Successed loading scene {}", op.sceneName());
    } else {
        AddOnce(state.errorSceneNames, op.sceneName());
        log.Error("Failed loading scene {} ({})", op.sceneName(), ToString(op.status()));
    }
}

}  // namespace

MV_REGISTER_COMPONENT(ABLSceneLoader);

bool ABLSceneLoader::TryLoadScene(const std::string& sceneName, std::shared_ptr<SceneLoadOperation>& op,
                                  engine::LoadSceneMode mode) {
    ABLState& state = ABLState::Current();
    // Cleared first, so each false return leaves the caller with null even if the pointer held an
    // earlier operation.
    op.reset();
    std::string bundle = SolveAssetBundleName(sceneName);
    // With bundles switched off the bundle loader is not asked at all. The status given instead
    // has no effect, since fromBuildRefused is then false.
    LoadingStatus bundleStatus = state.allowAssetBundle
                                     ? AssetBundleLoader::CheckAssetBundleStatus(bundle, true)
                                     : LoadingStatus::HasNeverLoaded;
    // True only when bundles are on, this one is not loaded and the fallback is off. With the
    // fallback on, a bundle never loaded is not fetched here: the scene goes straight to
    // SceneLoadFromLoadedOperation.
    bool fromBuildRefused = state.allowAssetBundle && bundleStatus != LoadingStatus::LoadedWithSuccessed &&
                            !state.allowFallbackBuildSettings;
    if (!fromBuildRefused) {
        op = std::make_shared<SceneLoadFromLoadedOperation>(sceneName, mode);
    } else {
        switch (bundleStatus) {
            case LoadingStatus::HasNeverLoaded:
            case LoadingStatus::UnloadedWithSuccessed: {
                std::shared_ptr<ABLoadOperation> bundleOp;
                // The bundle has to be requested first; if that is refused, nothing has been
                // registered and the caller just gets false. Otherwise the scene operation takes
                // over the bundle operation.
                if (!AssetBundleLoader::TryLoadAssetBundle(bundle, bundleOp, true, true)) return false;
                op = std::make_shared<SceneLoadFromABOperation>(sceneName, mode, std::move(bundleOp));
                break;
            }
            case LoadingStatus::LoadedWithSuccessed:
                op = std::make_shared<SceneLoadFromLoadedOperation>(sceneName, mode);
                break;
            // In the remaining states no operation is made or registered.
            default:
                return false;
        }
    }
    // Caller and list share the operation, so polling goes on even if the caller drops its
    // pointer.
    state.inProgressOperations.push_back(op);
    return true;
}

bool ABLSceneLoader::TryUnloadScene(const std::string& sceneName, std::shared_ptr<SceneLoadOperation>& op) {
    op.reset();
    engine::Scene scene = engine::SceneManager::GetSceneByName(sceneName);
    if (!scene.IsValid()) return false;
    std::shared_ptr<engine::AsyncOperation> unload;
    // A scene that is valid but not yet loaded has no engine unload to start, so its operation is
    // made with a null one.
    if (scene.isLoaded()) unload = engine::SceneManager::UnloadSceneAsync(scene);
    op = std::make_shared<SceneUnloadOperation>(sceneName, std::move(unload));
    ABLState::Current().inProgressOperations.push_back(op);
    return true;
}

SceneLoadingStatus ABLSceneLoader::CheckSceneLoadingStatus(std::string_view sceneName) {
    ABLState& state = ABLState::Current();
    auto has = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), sceneName) != names.end();
    };
    // Success is tested first because a name can be in both lists: a scene that failed once and
    // loaded later reads as Successed. Unloading does not take a name out, and a first load still
    // running reads as HasNeverTried.
    if (has(state.loadedScenes)) return SceneLoadingStatus::Successed;
    if (has(state.errorSceneNames)) return SceneLoadingStatus::ErrorOccured;
    return SceneLoadingStatus::HasNeverTried;
}

void ABLSceneLoader::Initialize(bool allowAssetBundle) {
    set_allowAssetBundle(allowAssetBundle);
}

bool ABLSceneLoader::allowAssetBundle() {
    return ABLState::Current().allowAssetBundle;
}
void ABLSceneLoader::set_allowAssetBundle(bool allow) {
    ABLState::Current().allowAssetBundle = allow;
}
bool ABLSceneLoader::allowFallbackBuildSettings() {
    return ABLState::Current().allowFallbackBuildSettings;
}
void ABLSceneLoader::set_allowFallbackBuildSettings(bool allow) {
    ABLState::Current().allowFallbackBuildSettings = allow;
}
const std::string& ABLSceneLoader::sceneAssetBundleName() {
    return ABLState::Current().sceneAssetBundleName;
}
void ABLSceneLoader::set_sceneAssetBundleName(std::string name) {
    ABLState::Current().sceneAssetBundleName = std::move(name);
}
const std::string& ABLSceneLoader::sceneAssetBundlePrefix() {
    return ABLState::Current().sceneAssetBundlePrefix;
}
void ABLSceneLoader::set_sceneAssetBundlePrefix(std::string prefix) {
    ABLState::Current().sceneAssetBundlePrefix = std::move(prefix);
}

std::string ABLSceneLoader::SolveAssetBundleName(const std::string& sceneName) {
    ABLState& state = ABLState::Current();
    // With prefix "s_" and no shared name, scene "Map" gives "s_Map"; with the shared name "all",
    // every scene gives "s_all".
    std::string name = state.sceneAssetBundleName.empty() ? sceneName : state.sceneAssetBundleName;
    return state.sceneAssetBundlePrefix + name;
}

const std::vector<std::string>& ABLSceneLoader::loadedScenes() {
    return ABLState::Current().loadedScenes;
}
const std::vector<std::string>& ABLSceneLoader::errorSceneNames() {
    return ABLState::Current().errorSceneNames;
}
int ABLSceneLoader::inProgressCount() {
    return static_cast<int>(ABLState::Current().inProgressOperations.size());
}

void ABLSceneLoader::Update() {
    ABLState& state = ABLState::Current();
    // A second instance (one placed in a scene by hand) must not poll the operations twice.
    if (state.poller && state.poller.get() != this) return;
    // When there is no living poller, the first instance to update takes the role, so polling
    // resumes after the old one is destroyed.
    state.poller = this;
    auto& list = state.inProgressOperations;
    // Uses an index and reads the size each time, so an operation added during the pass neither
    // breaks the loop nor is missed.
    for (size_t i = 0; i < list.size();) {
        // A copy of the pointer, not a reference into the list: Report still needs the operation
        // after erase has dropped the list's share.
        std::shared_ptr<SceneLoadOperation> op = list[i];
        // True means still running, so the entry stays for the next frame.
        if (op->Update()) {
            ++i;
            continue;
        }
        // The index stays put, since erase moves the next entry into this place: in a list of
        // three with the second ended at i = 1, the third moves to 1 and is polled next.
        list.erase(list.begin() + static_cast<long>(i));
        Report(*op);
    }
}

}  // namespace morvella::ABL
