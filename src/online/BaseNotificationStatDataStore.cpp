/*
 * The lone co_return makes the body a coroutine, so a waiting caller continues directly.
 */
#include "online/BaseNotificationStatDataStore.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseNotificationStatDataStore);

engine::Routine BaseNotificationStatDataStore::InitializeStats() {
    co_return;
}

}  // namespace morvella
