#pragma once
// The load of one asset bundle, as the bundle loader hands it out. Scene loads wait on
// this form whatever the operation behind it.

#include <memory>
#include <string>

#include "startup/bundles/LoadedAssetBundle.h"
#include "startup/bundles/ResourceOperation.h"

namespace morvella::ABL {

class ABLoadOperation : public ResourceOperation {
public:
    ABLoadOperation(std::string assetBundleName, std::string uri)
        : _assetBundleName(std::move(assetBundleName)), _uri(std::move(uri)) {}

    const std::string& assetBundleName() const { return _assetBundleName; }
    const std::string& uri() const { return _uri; }
    /// The failure text of a download that went wrong ("" otherwise).
    const std::string& error() const { return _error; }
    /// The loaded bundle, set on success.
    const std::shared_ptr<LoadedAssetBundle>& loaded() const { return _loaded; }

protected:
    std::string _assetBundleName;
    std::string _uri;
    std::string _error;
    std::shared_ptr<LoadedAssetBundle> _loaded;
};

/// The unload of one bundle through the loader.
class ABUnloadOperation : public ResourceOperation {
public:
    explicit ABUnloadOperation(std::string assetBundleName) : _assetBundleName(std::move(assetBundleName)) {}
    const std::string& assetBundleName() const { return _assetBundleName; }

protected:
    std::string _assetBundleName;
};

}  // namespace morvella::ABL
