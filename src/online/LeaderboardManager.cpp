/*
 * Only registers the component by type; it has no behaviour here.
 */
#include "online/LeaderboardManager.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LeaderboardManager);

}  // namespace morvella
