#pragma once
// Development only: the demo screen of the asset-bundle loader. Its labels show the bundle
// root, the bundle cache's folder and free space, and every 0.2 s of game time how many known
// bundles are loaded, loading, unloaded, unloading and failed; its buttons set the loader up
// from the run-time settings, load and unload two test scenes (and their bundles), load every
// bundle, and clear the cache.
//
//   {"type": "ABLDemo", "textAssetBundleURIRoot": "./Root", ..., "btnInitializeABL": "./Init", ...,
//    "sceneAssetBundleName": "", "loadSceneName1": "BundleDemo1", "loadSceneName2": "BundleDemo2"}

#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "startup/bundles/ABLSceneLoader.h"
#include "startup/bundles/AssetBundleLoader.h"

namespace morvella {

class ABLDemo : public engine::Component {
public:
    static constexpr float kRefreshSeconds = 0.2f;

    void InitializeABL();
    void UnloadAll();
    void LoadTestScene1();
    void LoadTestScene2();
    void UnloadTestScene1();
    void UnloadTestScene2();
    void LoadAllAssetBundles();
    void ClearAllCaches();
    void ClearCachedOtherVersions();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine RefreshCounts();
    engine::Routine LoadTestScene(const std::string& sceneName);
    engine::Routine UnloadTestScene(const std::string& sceneName);
    engine::Routine LoadAll();
    void Bind(engine::Ref<engine::Button>& button, void (ABLDemo::*handler)());
    static void Show(engine::Ref<engine::Text>& label, const std::string& text);

    engine::Ref<engine::Text> _textUseAssetBundle;  // never written
    engine::Ref<engine::Text> _textAssetBundleURIRoot;
    engine::Ref<engine::Text> _textLoadedAssetBundles;
    engine::Ref<engine::Text> _textLoadingAssetBundles;
    engine::Ref<engine::Text> _textUnloadedAssetBundles;
    engine::Ref<engine::Text> _textUnloadingAssetBundles;
    engine::Ref<engine::Text> _textErrorOccuredAssetBundles;
    engine::Ref<engine::Text> _textCachePath;
    engine::Ref<engine::Text> _textCacheMaximum;
    engine::Ref<engine::Button> _btnInitializeABL;
    engine::Ref<engine::Button> _btnUnloadAll;
    engine::Ref<engine::Button> _btnLoadTestScene1;
    engine::Ref<engine::Button> _btnLoadTestScene2;
    engine::Ref<engine::Button> _btnUnloadTestScene1;
    engine::Ref<engine::Button> _btnUnloadTestScene2;
    engine::Ref<engine::Button> _btnLoadAllAssetBundles;
    engine::Ref<engine::Button> _btnClearAllCaches;
    engine::Ref<engine::Button> _btnClearOtherVersions;
    engine::Ref<ABL::AssetBundleLoader> _loader;    // not read
    engine::Ref<ABL::ABLSceneLoader> _sceneLoader;  // not read
    std::string _sceneAssetBundleName;
    std::string _loadSceneName1;
    std::string _loadSceneName2;
};

}  // namespace morvella
