#pragma once
// The asset-bundle loader: from a root address (an https:// server or a local folder) it reads
// the bundle manifest and the checksum report, keeps a table of every bundle asked for with
// its loading status, and creates, registers and polls the bundle operations that load
// bundles (with their dependencies, versioned by the manifest hash) and record their
// unloading. Its state belongs to the running engine; the component supplies the per-frame
// poll and the release when it is destroyed.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "startup/bundles/ABLoadOperation.h"
#include "startup/bundles/SyncOperation.h"

namespace engine {
class AssetBundleManifest;
}

namespace morvella::ABL {

class AssetBundleReportList;

enum class LoadingStatus {
    HasNeverLoaded = 0,
    Loading = 1,
    LoadedWithSuccessed = 2,
    ErrorOccured = 3,
    Unloading = 4,
    UnloadedWithSuccessed = 5,
};
std::string_view ToString(LoadingStatus status);

/// One bundle's entry in the loader's table.
struct AssetBundleObject {
    LoadingStatus status = LoadingStatus::HasNeverLoaded;
    std::shared_ptr<LoadedAssetBundle> loaded;
    std::shared_ptr<ABLoadOperation> loadOp;
    std::shared_ptr<ABUnloadOperation> unloadOp;
    std::string error;
    int referencedCount = 0;
};

class AssetBundleLoader : public engine::Component {
public:
    enum class ABLLogType {
        None = 0,
        HasNotInitialized = 1,
        IsNotContains = 2,
        CreatingLoadOperationError = 3,
        CreatingUnloadOperationError = 4,
        AssetBundleNameIsNullOrEmpty = 5,
    };

    // Set-up.
    /// Keeps the root address of the bundles, with "/" appended when it has none.
    static void SetRootURI(std::string uri);
    static const std::string& assetBundleURIRoot();
    /// The initialisation routine (run on a component of the caller's).
    static engine::Routine Initialize();
    /// Manifest and report both present.
    static bool IsInitialized();

    // Queries.
    static LoadingStatus CheckAssetBundleStatus(std::string_view name, bool useNameSolver);
    static int GetCountWithAssetBundleStatus(LoadingStatus status);
    static bool ExistsInManifest(std::string_view name, bool useNameSolver = false);
    static bool HasDependencies(std::string_view name, bool useNameSolver = false);
    /// Null when the bundle is not in the manifest.
    static const std::vector<std::string>* GetAllDependencies(std::string_view name,
                                                              bool useNameSolver = false);
    static bool TryGetDependencies(std::string_view name, std::vector<std::string>& deps,
                                   bool hasNeverLoaded);
    static bool TryGetAssetBundleHash(std::string_view name, std::string& hash, bool useNameSolver = false);
    static bool TryGetAssetBundleCRC(std::string_view name, std::uint32_t& crc, bool useNameSolver = false);
    static bool IsLoading(std::string_view name);
    static bool IsUnloading(std::string_view name);
    static std::string GetAssetBundleURI(std::string_view name);
    static const std::string& GetPlatformName();
    /// Lower-cases a bundle name; null and empty names stay as they are.
    static std::string SolveAssetBundleName(std::string_view name);
    /// The table entry of a bundle, or null.
    static const AssetBundleObject* Find(std::string_view name);
    static const std::shared_ptr<engine::AssetBundleManifest>& manifest();
    static const std::shared_ptr<AssetBundleReportList>& reports();
    static bool useCaching();

    // Requests.
    static bool TryLoadAssetBundle(std::string_view name, std::shared_ptr<ABLoadOperation>& op,
                                   bool withDependencies, bool useNameSolver);
    static bool TryUnloadAssetBundle(std::string_view name, std::shared_ptr<ABUnloadOperation>& op,
                                     bool withDependencies, bool useNameSolver);
    static bool TryLoadAssetBundleManifest(std::string_view bundleName, std::string_view manifestName,
                                           std::shared_ptr<ABLoadOperation>& op);
    static bool TryLoadAllAssetBundles(SyncOperation<ABLoadOperation>& group);

    // Creation (used by the requests).
    static std::shared_ptr<ABLoadOperation> CreateLoadOperation(std::string_view name, bool useNameSolver,
                                                                bool checkInitialized, bool caching);
    static std::shared_ptr<ABUnloadOperation> CreateUnloadOperation(std::string_view name,
                                                                    bool useNameSolver);
    static std::shared_ptr<ABLoadOperation> CreateLoadWithDependenciesOperation(std::string_view name,
                                                                                bool useNameSolver,
                                                                                bool checkInitialized);
    static std::shared_ptr<ABUnloadOperation> CreateUnloadWithDependenciesOperation(std::string_view name,
                                                                                    bool useNameSolver);
    static std::shared_ptr<SyncOperation<ABLoadOperation>> CreateSyncLoadOperation(
        const std::vector<std::string>& names, bool useNameSolver, bool checkInitialized);
    static std::shared_ptr<SyncOperation<ABUnloadOperation>> CreateSyncUnloadOperation(
        const std::vector<std::string>& names);

    // Caching.
    static void EnableCaching();
    static void DisableCaching();
    static bool ClearAllCaches();
    static int ClearOtherCachedVersions();

    // Release.
    static void ReleaseAllOperations();
    static void ReleaseAllLoadedAssetBundles();

    /// Operations registered and not yet seen finished by a poll (loads, unloads).
    static int inProgressCount();

protected:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace morvella::ABL
