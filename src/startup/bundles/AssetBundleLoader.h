#pragma once
// The asset-bundle loader's face: the calls the scene loader and its set-up make of it. This loader
// reads no bundles: every bundle has never been loaded, loads are refused and initialisation
// never succeeds, so every scene loads from assets/scenes.

#include <memory>
#include <string>
#include <string_view>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "startup/bundles/ABLoadOperation.h"
#include "startup/bundles/SyncOperation.h"

namespace morvella::ABL {

enum class LoadingStatus {
    HasNeverLoaded = 0,
    Loading = 1,
    LoadedWithSuccessed = 2,
    ErrorOccured = 3,
    Unloading = 4,
    UnloadedWithSuccessed = 5,
};

class AssetBundleLoader : public engine::Component {
public:
    /// Keeps the root address of the bundles, with "/" appended when it has none.
    static void SetRootURI(std::string uri);
    static const std::string& assetBundleURIRoot();
    /// The initialisation routine (run on a component of the caller's).
    static engine::Routine Initialize();
    static bool IsInitialized();

    static LoadingStatus CheckAssetBundleStatus(std::string_view name, bool useNameSolver);
    static int GetCountWithAssetBundleStatus(LoadingStatus status);
    static bool TryLoadAssetBundle(std::string_view name, std::shared_ptr<ABLoadOperation>& op,
                                   bool withDependencies, bool useNameSolver);
    static bool TryLoadAllAssetBundles(SyncOperation<ABLoadOperation>& group);
    /// Lower-cases a bundle name; null and empty names stay as they are.
    static std::string SolveAssetBundleName(std::string_view name);
};

}  // namespace morvella::ABL
