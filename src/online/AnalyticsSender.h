#pragma once
// The global scene's analytics sender: each event goes to the engine's analytics sink (a
// collector when one is set, else the JSON lines file in the data folder).

#include "online/BaseAnalyticsHelper.h"

namespace morvella {

class AnalyticsSender : public BaseAnalyticsHelper {
public:
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
};

}  // namespace morvella
