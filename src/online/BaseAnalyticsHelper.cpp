#include "online/BaseAnalyticsHelper.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseAnalyticsHelper);

bool BaseAnalyticsHelper::IsAnalyticsAllowed() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    return data->enableAnalytics() && data->enableOnlineServices();
}

void BaseAnalyticsHelper::SendAppStartEvent() {
    if (!IsAnalyticsAllowed()) return;
    BaseAnalyticsHelper* sender = instance();
    if (!sender) return;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["Version"] = engine::Application::version();
    parameters["Platform"] = engine::Application::platform();
    sender->SendEvent(kAppStartEvent, parameters);
}

}  // namespace morvella
