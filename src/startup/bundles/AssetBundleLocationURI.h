#pragma once
// Where the bundles are kept: the packaged asset folder, a local folder or a web address, and
// the root address of the bundles that follows from it.

#include <string>

#include "engine/scene/ReflectIO.h"

namespace morvella::ABL {

enum class AssetBundleLocation { StreamingAssets = 0, Local = 1, Web = 2 };

class AssetBundleLocationURI {
public:
    AssetBundleLocation location = AssetBundleLocation::StreamingAssets;
    std::string localURI;
    std::string webURI;

    /// The root address, ending with "/"; "" when the location's address is unset or the
    /// location unknown. The packaged folder is "AssetBundle/" under its root (a plain path on
    /// Linux, the archive form elsewhere).
    std::string GetAssetBundleURI() const;

    void Reflect(engine::Reflector& r) { r("location", location)("localURI", localURI)("webURI", webURI); }
};

}  // namespace morvella::ABL
