#include "startup/bundles/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/ABLUtility.h"

namespace morvella::ABL {

MV_REGISTER_COMPONENT(AssetBundleLoader);

void AssetBundleLoader::SetRootURI(std::string uri) {
    if (!uri.empty() && uri.back() != '/') uri += '/';
    ABLState::Current().assetBundleURIRoot = std::move(uri);
}

const std::string& AssetBundleLoader::assetBundleURIRoot() {
    return ABLState::Current().assetBundleURIRoot;
}

engine::Routine AssetBundleLoader::Initialize() {
    ABLUtility::Log("[ABL] Bundles are not supported yet; scenes load from the asset folder.",
                    LogLevel::Common);
    co_return;
}

bool AssetBundleLoader::IsInitialized() {
    return false;
}

LoadingStatus AssetBundleLoader::CheckAssetBundleStatus(std::string_view, bool) {
    return LoadingStatus::HasNeverLoaded;
}

int AssetBundleLoader::GetCountWithAssetBundleStatus(LoadingStatus) {
    return 0;
}

bool AssetBundleLoader::TryLoadAssetBundle(std::string_view name, std::shared_ptr<ABLoadOperation>& op, bool,
                                           bool useNameSolver) {
    op.reset();
    std::string solved = useNameSolver ? SolveAssetBundleName(name) : std::string(name);
    ABLUtility::Log("[ABL] CreatingLoadOperationError:" + solved, LogLevel::Warning);
    return false;
}

bool AssetBundleLoader::TryLoadAllAssetBundles(SyncOperation<ABLoadOperation>& group) {
    group = {};
    ABLUtility::Log("[ABL] HasNotInitialized", LogLevel::Warning);
    return false;
}

std::string AssetBundleLoader::SolveAssetBundleName(std::string_view name) {
    std::string solved(name);
    std::transform(solved.begin(), solved.end(), solved.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return solved;
}

}  // namespace morvella::ABL
