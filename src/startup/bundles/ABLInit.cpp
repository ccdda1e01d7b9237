/*
 * Prepares scene loading at boot and, when the settings ask for it, asset bundles. InitializeABL
 * copies the settings into the scene loader's shared state, then adds the bundle loader to the
 * object from CreatePoller and waits for its start and for the bundles to load. _bundlesPending
 * stays true across those waits, and OnDestroy reads it.
 */
#include "startup/bundles/ABLInit.h"

#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLRuntimeSettings.h"
#include "startup/bundles/ABLSceneLoader.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/ABLUtility.h"
#include "startup/bundles/AssetBundleLoader.h"

namespace morvella::ABL {

MV_REGISTER_COMPONENT(ABLInit);

engine::SceneObject* ABLInit::CreatePoller() {
    ABLState& state = ABLState::Current();
    // A living poller's object is reused, so repeated calls do not pile up persistent objects.
    if (ABLSceneLoader* poller = state.poller.get()) return poller->sceneObject();
    engine::SceneObject* abl = engine::SceneObject::Create("ABL");
    engine::SceneManager::DontDestroyOnLoad(abl);
    state.poller = abl->AddComponent<ABLSceneLoader>();
    return abl;
}

engine::Routine ABLInit::InitializeABL() {
    std::shared_ptr<IABLSettings> settings = ABLUtility::GetABLSettings();
    engine::Ref<engine::SceneObject> abl = CreatePoller();
    ABLSceneLoader::set_sceneAssetBundleName(settings->sceneAssetBundleName());
    ABLSceneLoader::set_sceneAssetBundlePrefix(settings->sceneAssetBundlePrefix());
    ABLSceneLoader::set_allowAssetBundle(true);
    ABLSceneLoader::set_allowFallbackBuildSettings(true);
    // Scene loading is already configured here: with both switches on, a scene whose bundle is not
    // loaded may still come from the build.
    if (!settings->useAssetBundle() || !abl) co_return;

    abl->AddComponent<AssetBundleLoader>();
    AssetBundleLoader::SetRootURI(settings->locationURI().GetAssetBundleURI());
    _bundlesPending = true;
    engine::RoutineHandle initializing = StartRoutine(AssetBundleLoader::Initialize());
    // A routine that ended while starting is not awaited. It hands back no result, so success is
    // read from IsInitialized afterwards.
    if (initializing.IsRunning()) co_await initializing;
    if (!AssetBundleLoader::IsInitialized()) {
        _bundlesPending = false;
        ABLUtility::Log("Failed to initialize AssetBundle Loader.", LogLevel::Warning);
        co_return;
    }
    SyncOperation<ABLoadOperation> group;
    if (!settings->loadAllAssetBundlesWhenToInitialize() ||
        !AssetBundleLoader::TryLoadAllAssetBundles(group)) {
        _bundlesPending = false;
        co_return;
    }
    while (!group.IsDoneAll()) co_await engine::NextFrame();
    _bundlesPending = false;
    ABLUtility::Log(
        "Loaded with successed : " + std::to_string(AssetBundleLoader::GetCountWithAssetBundleStatus(
                                         LoadingStatus::LoadedWithSuccessed)),
        LogLevel::Common);
}

void ABLInit::OnDestroy() {
    // Each way out of InitializeABL after the flag is set clears it again, so true here means the
    // routine was cut off at one of its waits.
    if (_bundlesPending)
        ABLUtility::Log("The boot ended before the asset bundles were ready; their set-up is abandoned.",
                        LogLevel::Warning);
}

}  // namespace morvella::ABL
