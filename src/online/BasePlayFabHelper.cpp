#include "online/BasePlayFabHelper.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BasePlayFabHelper);

engine::Routine BasePlayFabHelper::ProcessCheckNetworkConnection(NetworkCallback) {
    co_return;
}

engine::Routine BasePlayFabHelper::GetPlayerStatisics(std::vector<std::string>, StatisticsCallback) {
    co_return;
}

}  // namespace morvella
