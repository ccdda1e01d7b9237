#include "online/BasePlayFabHelper.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BasePlayFabHelper);

engine::Routine BasePlayFabHelper::ProcessCheckNetworkConnection(const NetworkCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::GetPlayerStatisics(const std::vector<std::string>&,
                                                      const StatisticsCallback&) {
    co_return;
}

}  // namespace morvella
