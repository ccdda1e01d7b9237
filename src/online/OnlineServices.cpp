/*
 * Both answers rest on the player save record: a non-empty player id rules out any offer, and
 * otherwise the current time is held against the stored next time.
 */
#include "online/OnlineServices.h"

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/DateTime.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(OnlineServices);

bool OnlineServices::HasCreatedAccount() {
    return !SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID().empty();
}

bool OnlineServices::CanNotifyToCreatePlayFabAccount() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!data->playerID().empty()) return false;
    const engine::DateTime now = engine::DateTime::Now();
    // A refusal leaves the stored time alone, so asking early does not postpone the next offer.
    if (now <= data->nextPlayFabNotificationTime()) return false;
    const MVGameSettings* settings = MVGameSettings::main();
    const float hours = settings ? settings->notificationIntervalHours() : 1.0f;
    data->set_nextPlayFabNotificationTime(now.AddHours(hours));
    return true;
}

}  // namespace morvella
