/*
 * Drives the asset-bundle loader by hand from a screen of labels and buttons. Start fills the
 * fixed labels, binds the buttons and starts a polling routine that keeps the count labels
 * current. A button method either calls the loader directly or starts a routine that waits for the
 * operation to finish; the screen learns of the outcome only through the polling. InitializeABL
 * gives the loader its root and sets the scene loader's switches, so it belongs before the load
 * buttons.
 */
#include "devtools/ABLDemo.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AssetBundleRequest.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLUtility.h"
#include "startup/bundles/AssetBundleLocationURI.h"
#include "startup/bundles/IABLSettings.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

using ABL::AssetBundleLoader;
using ABL::LoadingStatus;

}  // namespace

MV_REGISTER_COMPONENT(ABLDemo);
// Registered by name as well as bound in Start, so each of these methods must keep its name in
// step with any scene data that refers to it.
MV_REGISTER_METHOD(ABLDemo, InitializeABL);
MV_REGISTER_METHOD(ABLDemo, UnloadAll);
MV_REGISTER_METHOD(ABLDemo, LoadTestScene1);
MV_REGISTER_METHOD(ABLDemo, LoadTestScene2);
MV_REGISTER_METHOD(ABLDemo, UnloadTestScene1);
MV_REGISTER_METHOD(ABLDemo, UnloadTestScene2);
MV_REGISTER_METHOD(ABLDemo, LoadAllAssetBundles);
MV_REGISTER_METHOD(ABLDemo, ClearAllCaches);
MV_REGISTER_METHOD(ABLDemo, ClearCachedOtherVersions);

void ABLDemo::Reflect(engine::Reflector& r) {
    r("textUseAssetBundle", _textUseAssetBundle)("textAssetBundleURIRoot", _textAssetBundleURIRoot);
    r("textLoadedAssetBundles", _textLoadedAssetBundles)("textLoadingAssetBundles", _textLoadingAssetBundles);
    r("textUnloadedAssetBundles", _textUnloadedAssetBundles)("textUnloadingAssetBundles",
                                                             _textUnloadingAssetBundles);
    r("textErrorOccuredAssetBundles", _textErrorOccuredAssetBundles)("textCachePath", _textCachePath);
    r("textCacheMaximum", _textCacheMaximum);
    r("btnInitializeABL", _btnInitializeABL)("btnUnloadAll", _btnUnloadAll);
    r("btnLoadTestScene1", _btnLoadTestScene1)("btnLoadTestScene2", _btnLoadTestScene2);
    r("btnUnloadTestScene1", _btnUnloadTestScene1)("btnUnloadTestScene2", _btnUnloadTestScene2);
    r("btnLoadAllAssetBundles", _btnLoadAllAssetBundles)("btnClearAllCaches", _btnClearAllCaches);
    r("btnClearOtherVersions", _btnClearOtherVersions);
    r("loader", _loader)("sceneLoader", _sceneLoader);
    r("sceneAssetBundleName", _sceneAssetBundleName)("loadSceneName1", _loadSceneName1)("loadSceneName2",
                                                                                        _loadSceneName2);
}

// A label left unset in the scene is skipped, so the screen works with only some of its labels
// present.
void ABLDemo::Show(engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->set_text(text);
}

void ABLDemo::Bind(engine::Ref<engine::Button>& button, void (ABLDemo::*handler)()) {
    engine::Button* b = button.get();
    if (!b) return;
    // The listener holds a Ref rather than a bare this and looks it up at each click, so a click
    // that comes after the component is gone does nothing.
    const engine::Ref<ABLDemo> self(this);
    b->onClick().AddListener([self, handler] {
        if (ABLDemo* demo = self.get()) (demo->*handler)();
    });
}

void ABLDemo::Start() {
    Show(_textAssetBundleURIRoot, AssetBundleLoader::assetBundleURIRoot());
    const std::filesystem::path cache = engine::AssetBundleCache::Folder();
    Show(_textCachePath, cache.string());
    // The free space of the cache's disk: the folder itself may not exist yet.
    std::error_code error;
    // Climbs to the nearest folder that exists: for /data/game/bundles with only /data present, it
    // tries /data/game and then stops at /data. A relative path can run out of parents and end
    // empty, in which case the current folder is measured instead.
    std::filesystem::path probe = cache;
    while (!probe.empty() && !std::filesystem::exists(probe, error)) probe = probe.parent_path();
    const std::filesystem::space_info space = std::filesystem::space(probe.empty() ? "." : probe, error);
    // The error code overload does not throw; on failure its sizes are meaningless, so the label
    // shows 0 instead. The figure is in bytes and is read once, at start.
    Show(_textCacheMaximum, std::to_string(error ? 0 : static_cast<std::uint64_t>(space.available)));
    Bind(_btnInitializeABL, &ABLDemo::InitializeABL);
    Bind(_btnUnloadAll, &ABLDemo::UnloadAll);
    Bind(_btnLoadTestScene1, &ABLDemo::LoadTestScene1);
    Bind(_btnLoadTestScene2, &ABLDemo::LoadTestScene2);
    Bind(_btnUnloadTestScene1, &ABLDemo::UnloadTestScene1);
    Bind(_btnUnloadTestScene2, &ABLDemo::UnloadTestScene2);
    Bind(_btnLoadAllAssetBundles, &ABLDemo::LoadAllAssetBundles);
    Bind(_btnClearAllCaches, &ABLDemo::ClearAllCaches);
    Bind(_btnClearOtherVersions, &ABLDemo::ClearCachedOtherVersions);
    // Started last, and its first pass fills the count labels without waiting for the interval.
    StartRoutine(RefreshCounts());
}

// Loops for as long as the engine keeps the routine running. Each pass asks the loader for five
// separate counts, so no tally is kept here that could drift from the loader's own state.
engine::Routine ABLDemo::RefreshCounts() {
    for (;;) {
        auto count = [](LoadingStatus status) {
            return std::to_string(AssetBundleLoader::GetCountWithAssetBundleStatus(status));
        };
        Show(_textLoadedAssetBundles, count(LoadingStatus::LoadedWithSuccessed));
        Show(_textLoadingAssetBundles, count(LoadingStatus::Loading));
        Show(_textUnloadedAssetBundles, count(LoadingStatus::UnloadedWithSuccessed));
        Show(_textUnloadingAssetBundles, count(LoadingStatus::Unloading));
        Show(_textErrorOccuredAssetBundles, count(LoadingStatus::ErrorOccured));
        co_await engine::WaitForSeconds(kRefreshSeconds);
    }
}

void ABLDemo::InitializeABL() {
    std::shared_ptr<ABL::IABLSettings> settings = ABL::ABLUtility::GetABLSettings();
    // Without settings, or with bundles switched off, nothing in the loader or the scene loader is
    // touched.
    if (!settings || !settings->useAssetBundle()) return;
    const std::string root = settings->locationURI().GetAssetBundleURI();
    kLog.Info("{}", root);
    AssetBundleLoader::SetRootURI(root);
    // Read back from the loader rather than taken from root, so the label shows what the loader
    // actually holds.
    Show(_textAssetBundleURIRoot, AssetBundleLoader::assetBundleURIRoot());
    // Caching is only ever switched on here; settings that disallow it leave the loader's present
    // state as it is.
    if (settings->allowCaching()) AssetBundleLoader::EnableCaching();
    ABL::ABLSceneLoader::set_sceneAssetBundleName(_sceneAssetBundleName);
    ABL::ABLSceneLoader::set_allowAssetBundle(true);
    // With bundles allowed and the fallback to build settings off, a test scene missing from the
    // bundles is not quietly taken from the build, which would hide a bundle problem.
    ABL::ABLSceneLoader::set_allowFallbackBuildSettings(false);
    // The root, caching and scene loader options are all set before initialization starts.
    StartRoutine(AssetBundleLoader::Initialize());
}

void ABLDemo::UnloadAll() {
    AssetBundleLoader::ReleaseAllLoadedAssetBundles();
}

void ABLDemo::LoadTestScene1() {
    StartRoutine(LoadTestScene(_loadSceneName1));
}
void ABLDemo::LoadTestScene2() {
    StartRoutine(LoadTestScene(_loadSceneName2));
}
void ABLDemo::UnloadTestScene1() {
    StartRoutine(UnloadTestScene(_loadSceneName1));
}
void ABLDemo::UnloadTestScene2() {
    StartRoutine(UnloadTestScene(_loadSceneName2));
}
void ABLDemo::LoadAllAssetBundles() {
    StartRoutine(LoadAll());
}

engine::Routine ABLDemo::LoadTestScene(const std::string& name) {
    // A coroutine keeps a reference parameter as a reference, so the name is copied into its frame
    // and no longer depends on the caller's string across the waits.
    const std::string sceneName = name;
    std::shared_ptr<ABL::SceneLoadOperation> op;
    // Additive mode keeps the demo screen's own scene loaded next to the test scene. A refused
    // request ends the routine with no message.
    if (!ABL::ABLSceneLoader::TryLoadScene(sceneName, op, engine::LoadSceneMode::Additive)) co_return;
    // The predicate holds a bare pointer; op stays in the coroutine frame and keeps the operation
    // alive for the whole wait.
    const ABL::SceneLoadOperation* loading = op.get();
    co_await engine::WaitUntil([loading] { return loading->isDone(); });
}

// Works in two stages, scene first and bundle second, so the bundle is not released while its
// scene is still being unloaded. If the scene request is refused, the bundle is left alone.
engine::Routine ABLDemo::UnloadTestScene(const std::string& name) {
    const std::string sceneName = name;
    std::shared_ptr<ABL::SceneLoadOperation> op;
    if (!ABL::ABLSceneLoader::TryUnloadScene(sceneName, op)) co_return;
    const ABL::SceneLoadOperation* unloading = op.get();
    co_await engine::WaitUntil([unloading] { return unloading->isDone(); });
    std::shared_ptr<ABL::ABUnloadOperation> bundleOp;
    // The scene name doubles as the bundle name, so a test scene must sit in a bundle named after
    // it.
    if (!AssetBundleLoader::TryUnloadAssetBundle(sceneName, bundleOp, true, true)) co_return;
    const ABL::ABUnloadOperation* bundle = bundleOp.get();
    co_await engine::WaitUntil([bundle] { return bundle->isDone(); });
}

engine::Routine ABLDemo::LoadAll() {
    ABL::SyncOperation<ABL::ABLoadOperation> group;
    if (!AssetBundleLoader::TryLoadAllAssetBundles(group)) co_return;
    // Points at a local in the coroutine frame, which stays in place while the routine is
    // suspended; group must therefore outlive the wait.
    ABL::SyncOperation<ABL::ABLoadOperation>* all = &group;
    co_await engine::WaitUntil([all] { return all->IsDoneAll(); });
}

void ABLDemo::ClearAllCaches() {
    // Only the log tells whether the clearing succeeded; no label changes directly.
    kLog.Info("{}", engine::AssetBundleCache::ClearCache() ? "true" : "false");
}

void ABLDemo::ClearCachedOtherVersions() {
    kLog.Info("{}", AssetBundleLoader::ClearOtherCachedVersions());
}

}  // namespace morvella
