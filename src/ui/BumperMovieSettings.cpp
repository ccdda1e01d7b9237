/*
 * Registers the bumper asset type and ties each field to the key it is stored under.
 */
#include "ui/BumperMovieSettings.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(BumperMovieSettings);

void BumperMovieSettings::Reflect(engine::Reflector& r) {
    // These keys must match the authored assets; a renamed key no longer finds its stored value.
    r("_controller", _controller)("_finishStateName", _finishStateName)(
        "_beforeTriggerName", _beforeTriggerName)("_afterTriggerName", _afterTriggerName)(
        "_resetTriggerName", _resetTriggerName)("_beforeAdsClip", _beforeAdsClip)("_afterAdsClip",
                                                                                  _afterAdsClip);
}

}  // namespace morvella
