/*
 * Registers the settings asset and binds its four fields to the keys that asset data must use.
 */
#include "ui/StageAdsSettings.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(StageAdsSettings);

void StageAdsSettings::Reflect(engine::Reflector& r) {
    r("_isEnables", _isEnables)("_doForceShowAtFirstTime", _doForceShowAtFirstTime)("_adsArea", _adsArea)(
        "_adsCountRange", _adsCountRange);
}

}  // namespace morvella
