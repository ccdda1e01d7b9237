#pragma once
// Private to the bundle loader: the state its classes keep for the whole run. It belongs to
// the running engine (one per process in the game, a fresh one per engine in tests).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/scene/Object.h"
#include "startup/bundles/AssetBundleLoader.h"

namespace morvella::ABL {

class SceneLoadOperation;
class ABLSceneLoader;
class ABLRuntimeSettings;
class AssetBundleReportList;

struct ABLState final : engine::EngineModule {
    static ABLState& Current() { return *engine::Engine::Current().GetOrCreateModule<ABLState>(); }

    // The scene loader.
    std::vector<std::shared_ptr<SceneLoadOperation>> inProgressOperations;
    std::vector<std::string> loadedScenes;
    std::vector<std::string> errorSceneNames;
    bool allowAssetBundle = false;
    bool allowFallbackBuildSettings = false;
    std::string sceneAssetBundleName;
    std::string sceneAssetBundlePrefix;
    /// The one component that polls (the "ABL" object's).
    engine::Ref<ABLSceneLoader> poller;

    // The run-time settings, null until loaded.
    std::shared_ptr<ABLRuntimeSettings> settings;

    // The bundle loader.
    std::string assetBundleURIRoot;
    std::shared_ptr<engine::AssetBundleManifest> manifest;
    std::vector<std::string> allAssetBundles;
    std::shared_ptr<AssetBundleReportList> reports;
    bool useCaching = false;
    std::string platformName;
    std::string platformNameWithSlash;
    std::map<std::string, AssetBundleObject, std::less<>> assetBundleObjects;
    std::map<std::string, std::vector<std::string>, std::less<>> dependencies;
    std::vector<std::shared_ptr<ABLoadOperation>> temporaryLoadOperations;
    std::vector<std::shared_ptr<ABLoadOperation>> inProgressLoadOperations;
    std::vector<std::shared_ptr<ABUnloadOperation>> temporaryUnloadOperations;
    std::vector<std::shared_ptr<ABUnloadOperation>> inProgressUnloadOperations;
    /// The one loader component that polls.
    engine::Ref<AssetBundleLoader> bundlePoller;
};

}  // namespace morvella::ABL
