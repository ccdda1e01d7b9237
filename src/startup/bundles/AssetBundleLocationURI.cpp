/*
 * Picks the root address for the configured location and normalises its ending, giving an empty
 * string when there is no address to use.
 */
#include "startup/bundles/AssetBundleLocationURI.h"

#include "startup/bundles/ABLUtility.h"
#include "startup/bundles/StreamingAssetsPath.h"

namespace morvella::ABL {

std::string AssetBundleLocationURI::GetAssetBundleURI() const {
    std::string address;
    switch (location) {
        case AssetBundleLocation::Web:
            address = webURI;
            break;
        case AssetBundleLocation::Local:
            address = localURI;
            break;
        case AssetBundleLocation::StreamingAssets:
            address = (ABLUtility::runningPlatform() == RuntimePlatform::LinuxPlayer
                           ? StreamingAssetsPath::GetRootPathOnLinux()
                           : StreamingAssetsPath::GetPath()) +
                      "AssetBundle/";
            break;
        default:
            return {};
    }
    // The emptiness test has to come first: back() on an empty string is undefined, and an unset
    // address would otherwise turn into "/".
    if (address.empty()) return {};
    if (address.back() != '/') address += '/';
    return address;
}

}  // namespace morvella::ABL
