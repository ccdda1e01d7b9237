/*
 * Asks the save data on every call and keeps no copy, so a changed switch counts from the next
 * event.
 */
#include "online/BaseAnalyticsHelper.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseAnalyticsHelper);

bool BaseAnalyticsHelper::IsAnalyticsAllowed() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    return data->enableAnalytics() && data->enableOnlineServices();
}

}  // namespace morvella
