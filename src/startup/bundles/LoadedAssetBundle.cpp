/*
 * Unmounts a loaded bundle at most once and drops this record's reference to it.
 */
#include "startup/bundles/LoadedAssetBundle.h"

namespace morvella::ABL {

bool LoadedAssetBundle::ReleaseAssetBundle() {
    if (!assetBundle) return false;
    assetBundle->Unload(false);
    assetBundle.reset();
    return true;
}

}  // namespace morvella::ABL
