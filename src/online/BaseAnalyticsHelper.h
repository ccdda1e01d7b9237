#pragma once
// Analytics as the game sends them: named events with key-value parameters, only while the
// player's saved switches allow it (analytics and online services both on). The base sends
// nothing; the global scene places the real sender.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/singletons/Singleton.h"

namespace morvella {

class BaseAnalyticsHelper : public Global::Singleton<BaseAnalyticsHelper> {
public:
    /// The saved `enableAnalytics` and `enableOnlineServices` are both on.
    static bool IsAnalyticsAllowed();

    /// Sends one event; `parameters` is a JSON object in the order given.
    virtual void SendEvent(const std::string& /*name*/, const nlohmann::ordered_json& /*parameters*/) {}
};

}  // namespace morvella
