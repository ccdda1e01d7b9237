/*
 * Decides whether a video break may run: the development switch or the save record enables it, and
 * a single claim admits one at a time.
 */
#include "ui/GlobalAdsManager.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GlobalAdsManager);

void GlobalAdsManager::Reflect(engine::Reflector& r) {
    r("_videoTimeline", _videoTimeline)("_developmentBreaks", _developmentBreaks);
}

bool GlobalAdsManager::AreBreaksEnabled() {
    if (GlobalAdsManager* manager = instance(); manager && manager->_developmentBreaks) return true;
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->isEnabledAds();
}

bool GlobalAdsManager::IsBreakClaimed() {
    GlobalAdsManager* manager = instance();
    // The claim is a Ref, so it reads as free once its owner is destroyed; no release call is
    // needed.
    return manager && manager->_claim;
}

bool GlobalAdsManager::TryClaimBreak(engine::Component* owner) {
    GlobalAdsManager* manager = instance();
    if (!manager) return true;
    // Refuses even the current owner asking twice.
    if (manager->_claim) return false;
    manager->_claim.Reset(owner);
    return true;
}

}  // namespace morvella
