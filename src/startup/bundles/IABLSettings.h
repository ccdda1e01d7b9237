#pragma once
// What the bundle loader and the scene loader's set-up read of the run-time settings.

#include <string>

namespace morvella::ABL {

class AssetBundleLocationURI;

class IABLSettings {
public:
    virtual ~IABLSettings() = default;
    virtual bool useAssetBundle() const = 0;
    virtual bool loadAllAssetBundlesWhenToInitialize() const = 0;
    virtual bool allowCaching() const = 0;
    /// "" when unset.
    virtual const std::string& sceneAssetBundleName() const = 0;
    virtual const std::string& sceneAssetBundlePrefix() const = 0;
    virtual const AssetBundleLocationURI& locationURI() const = 0;
};

}  // namespace morvella::ABL
