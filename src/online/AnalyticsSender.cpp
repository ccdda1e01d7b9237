/*
 * Passes each event on unchanged to the engine's analytics; the player's switches are checked by
 * the caller, not here.
 */
#include "online/AnalyticsSender.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AnalyticsSender);

void AnalyticsSender::SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    engine::Analytics::Main().SendEvent(name, parameters);
}

}  // namespace morvella
