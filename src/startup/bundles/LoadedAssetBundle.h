#pragma once
// The record of a loaded bundle: its name, the engine's bundle (none once released) and the
// address it came from.

#include <memory>
#include <string>

#include "engine/platform/AssetBundle.h"

namespace morvella::ABL {

class LoadedAssetBundle {
public:
    LoadedAssetBundle(std::string assetBundleName, std::shared_ptr<engine::AssetBundle> assetBundle,
                      std::string uri)
        : assetBundleName(std::move(assetBundleName)),
          assetBundle(std::move(assetBundle)),
          uri(std::move(uri)) {}

    /// Unmounts the bundle, keeping the assets already loaded from it; false when it was
    /// released already.
    bool ReleaseAssetBundle();

    std::string assetBundleName;
    std::shared_ptr<engine::AssetBundle> assetBundle;
    std::string uri;
};

}  // namespace morvella::ABL
