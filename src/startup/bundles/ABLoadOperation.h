#pragma once
// The load of one asset bundle, as the bundle loader hands it out. Scene loads wait on
// this form whatever the operation behind it.

#include <string>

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

protected:
    std::string _assetBundleName;
    std::string _uri;
    std::string _error;
};

}  // namespace morvella::ABL
